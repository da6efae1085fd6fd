// Placeholder main menu until the menus exist: every visit chooses exit.
#include "frontend/main_menu.h"
#include "frontend/frontend_state.h"

int main_menu(int) { return ACTION_EXIT; }
