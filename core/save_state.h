// Save states: the whole emulated machine in one file of tagged, sized
// sections, saved atomically and loaded only whole after every field of the
// file has been checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t SAVE_STATE_VERSION = 1;
constexpr size_t SAVE_STATE_MESSAGE = 128;
// Larger files are refused before they are read.
constexpr size_t SAVE_STATE_MAX_BYTES = 8u << 20;

// The running game's state as file bytes; false (with the reason) when a
// record cannot be described.
bool build_machine_state(std::vector<uint8_t>& out, char* message, size_t size);
// Checks the whole of data and only then applies it; false with the reason,
// the machine untouched.
bool apply_machine_state(const uint8_t* data, size_t length, char* message, size_t size);

// The same through a file; a failed save leaves an older file in place.
bool save_machine_state(const char* path, char* message, size_t size);
bool load_machine_state(const char* path, char* message, size_t size);
