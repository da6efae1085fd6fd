// S-RTC entry points the core calls.
#pragma once
#include <cstdint>

void srtc_reset();
void srtc_reset_port();
uint8_t srtc_read();
void srtc_write(uint8_t value);
void srtc_save_to_sram();
void srtc_load_from_sram();
