// The state hooks behind the save-state screen. No state format exists yet:
// both take the slot's path and return 0 without touching it.
#include "frontend/save_state_screen.h"

int save_state_hook(const char*) { return 0; }
int load_state_hook(const char*) { return 0; }
