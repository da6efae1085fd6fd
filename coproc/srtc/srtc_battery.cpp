// The S-RTC's state behind the battery RAM: 25 bytes at the RAM's size (at 0
// without battery RAM), written before the file is saved and read back
// after it is loaded.
#include "coproc/srtc/srtc.h"
#include "core/cartridge_header.h"
#include "core/core_settings.h"
#include "core/memory_map.h"

namespace {

constexpr uint32_t TAIL_UNSET = 0;
constexpr uint32_t TAIL_VALID = 1;
constexpr uint32_t TAIL_DIGITS = 2;
constexpr uint32_t TAIL_INDEX = 15;
constexpr uint32_t TAIL_MODE = 16;
constexpr uint32_t TAIL_ELAPSED = 17;

// The tail's place in the battery-RAM buffer, or null when the RAM fills the
// whole buffer and leaves no room behind it.
uint8_t* tail() {
    if (!memory.sram) return nullptr;
    const uint32_t offset = battery_ram_size(memory.sram_size_code);
    if (offset + SRTC_TAIL_BYTES > SRAM_BUFFER_SIZE) return nullptr;
    return memory.sram + offset;
}

bool clock_runs() { return srtc.clock_valid && !srtc.clock_unset; }

}  // namespace

void srtc_save_to_sram() {
    if (!settings.has_srtc) return;
    uint8_t* t = tail();
    if (!t) return;
    if (clock_runs()) srtc_update();
    t[TAIL_UNSET] = srtc.clock_unset;
    t[TAIL_VALID] = srtc.clock_valid;
    for (int i = 0; i < SRTC_DIGITS; ++i) t[TAIL_DIGITS + i] = srtc.digits[i];
    t[TAIL_INDEX] = static_cast<uint8_t>(srtc.index);
    t[TAIL_MODE] = srtc.mode;
    const uint64_t elapsed = static_cast<uint64_t>(srtc.elapsed);
    for (int i = 0; i < 8; ++i) t[TAIL_ELAPSED + i] = static_cast<uint8_t>(elapsed >> (8 * i));
}

void srtc_load_from_sram() {
    if (!settings.has_srtc) return;
    const uint8_t* t = tail();
    if (!t) return;
    srtc.clock_unset = t[TAIL_UNSET];
    srtc.clock_valid = t[TAIL_VALID];
    // Digits from a file are nibbles like those a game writes.
    for (int i = 0; i < SRTC_DIGITS; ++i) srtc.digits[i] = t[TAIL_DIGITS + i] & 15;
    const int8_t index = static_cast<int8_t>(t[TAIL_INDEX]);
    srtc.index = index >= -1 && index <= SRTC_DIGITS ? index : -1;
    srtc.mode = t[TAIL_MODE] <= SRTC_MODE_IDLE ? t[TAIL_MODE] : uint8_t(SRTC_MODE_READY);
    uint64_t elapsed = 0;
    for (int i = 0; i < 8; ++i) elapsed |= static_cast<uint64_t>(t[TAIL_ELAPSED + i]) << (8 * i);
    srtc.elapsed = static_cast<int64_t>(elapsed);
    if (clock_runs()) srtc_update();
}
