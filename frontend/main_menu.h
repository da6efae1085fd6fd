// The main menu: opened by the state loop with its last action, returns the next one.
#pragma once

int main_menu(int action);
