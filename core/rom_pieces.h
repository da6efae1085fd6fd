// Split images: naming the next piece of a series and dropping the copier
// header of each piece.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t ROM_READ_LIMIT = 0x600200;  // 6 MB of image plus one copier header
constexpr uint32_t COPIER_HEADER_SIZE = 512;

// Series names: "sf", four digits, any character, a letter ("sf1234xa").
bool is_series_name(const char* name);
// Next piece of a plain series: a one-digit extension '0'-'8' counts up, else
// a series name's last letter does. False when neither applies.
bool next_plain_piece(char* name, char* extension);
// The same for a zip member name, extension included.
bool next_zip_member(char* member);
// A piece of n bytes with n mod 8192 == 512 loses its first 512 bytes.
size_t drop_copier_header(uint8_t* piece, size_t n, uint32_t* header_count);
