// Pacing of the menus' key polls: a flip here does not wait for the display,
// so each poll waits for the next 1/60 s step of SDL's millisecond clock.
#include "frontend/platform.h"
#include <SDL.h>

namespace {

struct MenuPacing {
    uint32_t next_poll_ms;
};

MenuPacing menu_pacing;

constexpr uint32_t POLL_MS = 16;

}  // namespace

void platform_pace_menu_poll() {
    uint32_t now = SDL_GetTicks();
    int32_t ahead = (int32_t)(menu_pacing.next_poll_ms - now);
    // After a long pause (a game ran, a file was read) the steps start afresh.
    if (ahead > (int32_t)POLL_MS || ahead < -4 * (int32_t)POLL_MS) {
        menu_pacing.next_poll_ms = now;
        ahead = 0;
    }
    if (ahead > 0) SDL_Delay((uint32_t)ahead);
    menu_pacing.next_poll_ms += POLL_MS;
}
