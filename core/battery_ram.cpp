// Reading and writing the battery-RAM file, with the optional copier header
// on reading and the S-RTC's state behind the RAM.
#include "core/battery_ram.h"
#include "core/cartridge_header.h"
#include "core/core_settings.h"
#include "core/data_file.h"
#include "core/cpu_state.h"
#include "core/frontend_hooks.h"
#include "core/game_quirks.h"
#include "coproc/coproc.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Moves the battery RAM between map.sram and its file and tells whether the two have drifted
// apart. A load that has RAM to fill and a successful save both end by copying it into
// battery_ram_file, and battery_ram_changed compares live RAM with that copy. With an S-RTC, the
// clock's state travels in the same buffer and file, directly behind the RAM.
BatteryRamFile battery_ram_file;

static_assert(SRTC_STATE_SIZE == SRTC_TAIL_BYTES, "the file carries the clock's whole tail");

namespace {

// The copy stops at the RAM's own size, so a clock tail behind it never counts as a difference.
void remember_contents(const MemoryMap& map) {
    uint32_t size = battery_ram_bytes(map);
    std::memcpy(battery_ram_file.last_stored, map.sram, size);
    battery_ram_file.stored_size = size;
    battery_ram_file.stored_valid = 1;
}

}  // namespace

uint32_t battery_ram_bytes(const MemoryMap& map) { return battery_ram_size(map.sram_size_code); }

int load_battery_ram(MemoryMap& map, const char* path) {
    std::memset(map.sram, game_quirks.sram_fill, SRAM_BUFFER_SIZE);
    // Set again only by remember_contents, so a cartridge without battery RAM leaves no copy to
    // compare.
    battery_ram_file.stored_valid = 0;
    uint32_t size = battery_ram_bytes(map);
    if (size == 0) return 1;
    std::FILE* file = open_data_file(path);
    if (!file) {
        srtc_reset();
        // The fill pattern becomes the reference, so a new game that has written nothing is not
        // reported as changed.
        remember_contents(map);
        return 0;
    }
    size_t n = std::fread(map.sram, 1, SRAM_BUFFER_SIZE, file);
    std::fclose(file);
    // An 8 KB RAM gives 8192 + 512 = 8704 bytes. The ranges overlap, hence memmove.
    if (n == size + 512) std::memmove(map.sram, map.sram + 512, size);
    // The length alone identifies the clock's state: 8192 + 25 = 8217.
    if (n == size + SRTC_STATE_SIZE) {
        srtc_load_from_sram();
        srtc_reset_port();
    } else {
        srtc_reset();
    }
    remember_contents(map);
    return 1;
}

int save_battery_ram(MemoryMap& map, const char* path) {
    uint32_t size = battery_ram_bytes(map);
    if (size == 0 && !settings.has_srtc) return 0;
    uint32_t length = size;
    // The clock's state goes behind the RAM when there is room for it in the buffer.
    if (settings.has_srtc && size + SRTC_STATE_SIZE <= SRAM_BUFFER_SIZE) {
        srtc_save_to_sram();
        length = size + SRTC_STATE_SIZE;
    }
    if (!map.rom_loaded || map.loaded_rom_path[0] == 0) return 0;
    if (!write_data_file(path, map.sram, length)) {
        char text[PATH_PART_SIZE + 64];
        std::snprintf(text, sizeof text, "Could not save the battery RAM; the previous file was kept: %s", path);
        port_message(3, 5, text);
        cpu.sram_modified = 1;
        return 0;
    }
    sync();
    // Ownership is best effort: the file is complete either way.
    int owner_status = chown(path, getuid(), getgid());
    (void)owner_status;
    remember_contents(map);
    return 1;
}

bool battery_ram_changed(const MemoryMap& map) {
    if (cpu.sram_modified) return true;
    if (!map.rom_loaded) return false;
    uint32_t size = battery_ram_bytes(map);
    if (!battery_ram_file.stored_valid || battery_ram_file.stored_size != size) return false;
    return std::memcmp(battery_ram_file.last_stored, map.sram, size) != 0;
}
