// Saving the battery RAM now, from the main menu.
#pragma once

void save_sram_file();
