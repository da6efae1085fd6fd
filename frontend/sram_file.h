// Saving the battery RAM now, from the main menu.
#pragma once

// Writes the battery RAM when it differs from its file; true when it is now
// saved (or there was nothing to save), false when the write failed.
bool save_sram_file();
