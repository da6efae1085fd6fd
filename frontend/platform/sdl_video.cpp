// The screen and the keys through SDL 1.2, and the platform hooks that this
// machine needs nothing for (volume, processor clock, shutdown).
#include "frontend/draw.h"
#include "frontend/platform.h"
#include <SDL.h>
#include <signal.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set from the signal handler; read by platform_quit_requested.
volatile sig_atomic_t stop_signal_seen = 0;

// Seconds the program has, after SIGINT or SIGTERM, to leave by its own way
// (the run ends, the menu closes) before the alarm's default action ends it.
constexpr unsigned STOP_GRACE_SECONDS = 5;

void on_stop_signal(int signal_number) {
    // A second request, or one while the program cannot get to its exit,
    // ends it at once.
    if (stop_signal_seen) _exit(128 + signal_number);
    stop_signal_seen = 1;
    alarm(STOP_GRACE_SECONDS);
}

// SDL turns these signals into a quit event that only an event poll sees; the
// program's own handler works wherever the main thread is.
void install_stop_signals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGALRM, SIG_DFL);
}

}  // namespace

static void lock_surface(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
}
static void unlock_surface(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Copies a 320x240 page into the window surface row by row (its pitch may be wider).
static void copy_page_to_surface(const uint16_t* page) {
    SDL_Surface* s = port_state.screen_surface;
    uint8_t* pixels = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        std::memcpy(pixels + y * s->pitch, page + y * SCREEN_WIDTH, SCREEN_WIDTH * 2);
}

static void show_page(const uint16_t* page) {
    SDL_Surface* s = port_state.screen_surface;
    lock_surface(s);
    copy_page_to_surface(page);
    unlock_surface(s);
    SDL_Flip(s);
}

void video_init() {
    set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    if (port_state.video_ready) {
        SDL_ShowCursor(0);
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Could not initialize SDL: %s.\n", SDL_GetError());
        std::exit(-1);
    }
    std::atexit(SDL_Quit);
    install_stop_signals();
    SDL_WM_SetCaption("Kestrel", "Kestrel");
    SDL_Surface* s = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!s) {
        std::fprintf(stderr, "Couldn't set 320x240x16 video mode: %s\n", SDL_GetError());
        std::exit(-1);
    }
    port_state.screen_surface = s;
    // Only a hardware surface with a packed pitch can be drawn on as a page;
    // anything else (a window under x11 or the dummy driver) gets two pages
    // of its own that each flip copies out.
    port_state.real_double_buffer = (s->flags & SDL_DOUBLEBUF) && (s->flags & SDL_HWSURFACE) &&
                                    s->pitch == SCREEN_WIDTH * 2 && s->format->BitsPerPixel == 16;
    if (port_state.real_double_buffer) {
        std::memset(s->pixels, 0, SCREEN_BYTES);
        unlock_surface(s);
        SDL_Flip(s);
        screen_buffers[0] = static_cast<uint16_t*>(s->pixels);
        lock_surface(s);
        std::memset(screen_buffers[0], 0, SCREEN_BYTES);
    } else {
        for (int i = 0; i < 2; ++i) {
            port_state.soft_pages[i] = static_cast<uint16_t*>(std::calloc(SCREEN_PIXELS, 2));
            if (!port_state.soft_pages[i]) {
                std::fprintf(stderr, "Couldn't set 320x240x16 video mode: %s\n", "out of memory");
                std::exit(-1);
            }
        }
        port_state.soft_back_page = 0;
        show_page(port_state.soft_pages[1]);
        screen_buffers[0] = port_state.soft_pages[0];
    }
    port_state.video_ready = 1;
    SDL_ShowCursor(0);
}

void flip_screen() {
    SDL_Surface* s = port_state.screen_surface;
    if (!s) return;
    if (port_state.real_double_buffer) {
        unlock_surface(s);
        SDL_Flip(s);
        screen_buffers[0] = static_cast<uint16_t*>(s->pixels);
        lock_surface(s);
        return;
    }
    show_page(port_state.soft_pages[port_state.soft_back_page]);
    port_state.soft_back_page ^= 1;
    screen_buffers[0] = port_state.soft_pages[port_state.soft_back_page];
}

void refresh_shown_page() {
    if (!port_state.screen_surface || port_state.real_double_buffer) return;
    show_page(port_state.soft_pages[port_state.soft_back_page ^ 1]);
}

struct KeyBit {
    int key;
    uint32_t bit;
};

// The handheld's buttons arrive as these keys; 'a' and right Ctrl both open the menu.
const KeyBit key_bits[] = {
    {SDLK_UP, KEY_UP},           {SDLK_DOWN, KEY_DOWN},           {SDLK_LEFT, KEY_LEFT},
    {SDLK_RIGHT, KEY_RIGHT},     {SDLK_RETURN, KEY_RETURN},       {SDLK_ESCAPE, KEY_ESCAPE},
    {SDLK_TAB, KEY_TAB},         {SDLK_BACKSPACE, KEY_BACKSPACE}, {SDLK_LALT, KEY_LEFT_ALT},
    {SDLK_LCTRL, KEY_LEFT_CTRL}, {SDLK_RSHIFT, KEY_RIGHT_SHIFT},  {SDLK_SPACE, KEY_SPACE},
    {SDLK_a, KEY_MENU},          {SDLK_RCTRL, KEY_MENU},
};

uint32_t read_key_mask(int) {
    // The key state is read directly; the queue is emptied so that it never
    // fills up and drops the quit event (closed window, SIGINT, SIGTERM).
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) port_state.quit_requested = 1;
    const Uint8* keys = SDL_GetKeyState(nullptr);
    uint32_t mask = 0;
    for (const KeyBit& k : key_bits)
        if (keys[k.key]) mask |= k.bit;
    return mask;
}

bool platform_quit_requested() { return port_state.quit_requested != 0 || stop_signal_seen != 0; }

void platform_set_volume(int) {}
void platform_set_cpu_clock(int) {}

void platform_shutdown() {
    for (uint16_t*& page : port_state.soft_pages) {
        if (screen_buffers[0] == page) screen_buffers[0] = nullptr;
        std::free(page);
        page = nullptr;
    }
}
