// The loading screen's lines: printed, and drawn one under the other on the
// page that shows the loading screen.
#pragma once

void show_loading_text(const char* text);
// Only the drawn line, for a text already printed.
void draw_loading_text(const char* text);
