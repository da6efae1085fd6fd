// Pacing of the menu screens: a flip here does not wait for the display, so
// each menu picture waits for the next 1/60 s step of SDL's millisecond clock.
#include "frontend/platform.h"
#include <SDL.h>

namespace {

struct MenuPacing {
    uint32_t next_frame_ms;
};

MenuPacing menu_pacing;

constexpr uint32_t FRAME_MS = 16;

}  // namespace

void platform_menu_poll() {}

void platform_pace_menu_frame() {
    uint32_t now = SDL_GetTicks();
    int32_t ahead = (int32_t)(menu_pacing.next_frame_ms - now);
    // After a long pause (a game ran, a file was read) the steps start afresh.
    if (ahead > (int32_t)FRAME_MS || ahead < -4 * (int32_t)FRAME_MS) {
        menu_pacing.next_frame_ms = now;
        ahead = 0;
    }
    if (ahead > 0) SDL_Delay((uint32_t)ahead);
    menu_pacing.next_frame_ms += FRAME_MS;
}
