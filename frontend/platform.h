// The platform layer: the only functions that reach SDL or ALSA. The program
// links the SDL implementation (frontend/platform/); kestrel-run and the tests
// link the headless one (tools/headless_platform.cpp).
#pragma once
#include <cstdint>

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr int SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
constexpr int SCREEN_BYTES = SCREEN_PIXELS * 2;

// Bits of the key mask; no other bit is ever set.
constexpr uint32_t KEY_MENU = 0x800;  // 'a' or right Ctrl
constexpr uint32_t KEY_LEFT = 0x1000;
constexpr uint32_t KEY_RIGHT = 0x2000;
constexpr uint32_t KEY_UP = 0x4000;
constexpr uint32_t KEY_DOWN = 0x8000;
constexpr uint32_t KEY_ESCAPE = 0x10000;
constexpr uint32_t KEY_RETURN = 0x20000;
constexpr uint32_t KEY_TAB = 0x40000;
constexpr uint32_t KEY_BACKSPACE = 0x80000;
constexpr uint32_t KEY_LEFT_ALT = 0x100000;
constexpr uint32_t KEY_LEFT_CTRL = 0x200000;
constexpr uint32_t KEY_RIGHT_SHIFT = 0x400000;
constexpr uint32_t KEY_SPACE = 0x800000;

struct SDL_Surface;

// Screen and drawing state. The clip rectangle is inclusive.
struct PortState {
    int clip_left;
    int clip_top;
    int clip_right;
    int clip_bottom;
    uint8_t video_ready;
    SDL_Surface* screen_surface;
    // When the window surface is a single buffer (SDL's x11 and dummy drivers),
    // the two pages live here and a flip copies the back one to the window.
    uint8_t real_double_buffer;
    uint16_t* soft_pages[2];
    int soft_back_page;
    // The window was closed or the process asked to stop (SIGINT, SIGTERM).
    uint8_t quit_requested;
};

extern PortState port_state;

// Slot 0: pixels of the page that the next flip shows (the back page); only
// slot 0 is ever set.
extern uint16_t* screen_buffers[4];

// Opens the screen, or on a second call only resets the clip rectangle and
// hides the cursor. Ends the process when the screen cannot be opened.
void video_init();
// Shows the back page and republishes screen_buffers[0].
void flip_screen();
// Pushes what was drawn onto the page now shown out to the window; nothing to
// do where the screen is a real double buffer.
void refresh_shown_page();
uint32_t read_key_mask(int unused = 0);
// True once the window was closed or the process was asked to stop: the run
// then ends as on the menu key and the program leaves instead of opening the menu.
bool platform_quit_requested();
// Called at every menu key poll; the headless layer lets tests script the keys
// poll by poll there.
void platform_menu_poll();
// Paces the menu screens to about 60 a second, as the handheld's flip does by
// waiting for its display; called before each menu flip, never by the game's
// run loops.
void platform_pace_menu_frame();
// Opens the sound device for rate, 16-bit samples, mono or stereo, one period
// per video frame at fps, and starts the sound thread: 0, or -1 with the
// reason printed when the device cannot be opened or set up (nothing is left open).
int audio_open(uint32_t rate, uint32_t bits, bool stereo, uint32_t fps);
// Stops and joins the sound thread and closes the device.
void audio_close();
void platform_set_volume(int volume);
void platform_set_cpu_clock(int mhz);
void platform_shutdown();
