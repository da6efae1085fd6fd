// The front-end's record, the run loops' carried state and the folder texts.
#include "frontend/frontend_state.h"

FrontendState frontend = {nullptr, "", 0, "", 0, 0, nullptr, 45, 2000};
RunLoopState run_loop;
char home_dir[NAME_TEXT_SIZE];
char options_dir[FOLDER_TEXT_SIZE];
char sram_dir[FOLDER_TEXT_SIZE];
char savestate_dir[FOLDER_TEXT_SIZE];
char default_rom_dir[NAME_TEXT_SIZE];
char rom_dir[NAME_TEXT_SIZE];
char rom_file_name[NAME_TEXT_SIZE];
