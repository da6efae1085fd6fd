// Loading a ROM image from the state loop, with its loading screen, and
// resetting the game that is loaded.
#pragma once

// The command-line path's file name: after its last '/', where a '/' in the
// first position does not count.
const char* command_line_file_name(const char* path);
// The folder of an image path, for the files that lie beside it.
bool image_folder(char* out, unsigned size, const char* path);
// true when the image was loaded (the run follows); false after the failure screen.
bool load_rom_image();
void reset_game();
