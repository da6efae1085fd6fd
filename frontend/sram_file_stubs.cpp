// Placeholder until the cartridge-side files of the front-end exist.
#include "frontend/sram_file.h"

void save_sram_file() {}
