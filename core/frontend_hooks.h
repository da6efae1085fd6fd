// The few front-end functions that the emulation core calls: messages,
// joypads, file names, graphics packs and picture output.
#pragma once
#include <cstdint>

void port_message(int level, int code, const char* text);
uint32_t read_joypad(int pad);
// "./" + base name of the loaded image without its last extension + extension.
const char* make_rom_filename(const char* extension);
void load_sdd1_packs();
// Called by the renderer at line 1 of a drawn frame; sets the output picture.
int select_output_buffer();
// Called by the renderer at V-blank of a drawn frame.
void present_frame(int width, int height);
