// The few front-end functions that the emulation core calls: messages,
// joypads, file names, graphics packs and picture output.
#pragma once
#include <cstdint>

void port_message(int level, int code, const char* text);
// The joypad word: the controller's 16 buttons, bit 31 set when connected.
uint32_t read_joypad(int pad);
// "./" + base name of the loaded image without its last extension + extension.
const char* make_rom_filename(const char* extension);
void load_sdd1_packs();
// Size of each path part buffer of split_path and make_path (terminator included).
constexpr unsigned PATH_PART_SIZE = 4096;
// Cut a path into drive (always empty), directory, name and extension; each
// out buffer holds PATH_PART_SIZE bytes; a part that would not fit is refused (left empty).
void split_path(const char* path, char* drive, char* directory, char* name, char* extension);
// directory + "/" + name + "." + extension into a PATH_PART_SIZE buffer; a path
// that would not fit is refused (left empty).
void make_path(char* path, const char* drive, const char* directory, const char* name,
               const char* extension);
// Called by the renderer at line 1 of a drawn frame; sets the output picture.
int select_output_buffer();
// Called by the renderer at V-blank of a drawn frame.
void present_frame(int width, int height);

