// The state hooks behind the save-state screen: the whole machine written to
// or read from the slot file; the result is shown on screen and printed.
#include "frontend/save_state_screen.h"
#include "core/save_state.h"
#include "frontend/loading_screen.h"
#include <cstdio>

namespace {

// One line on standard output and on the screen; a failure also stays on the
// slot screen until the highlight moves.
void report(const char* text, bool failed) {
    show_loading_text(text);
    std::snprintf(save_state_screen.notice, sizeof save_state_screen.notice, "%s", failed ? text : "");
}

}  // namespace

int save_state_hook(const char* path) {
    char message[SAVE_STATE_MESSAGE];
    const bool saved = save_machine_state(path, message, sizeof message);
    report(message, !saved);
    return saved ? 0 : -1;
}

int load_state_hook(const char* path) {
    char message[SAVE_STATE_MESSAGE];
    const bool loaded = load_machine_state(path, message, sizeof message);
    report(message, !loaded);
    return loaded ? 0 : -1;
}
