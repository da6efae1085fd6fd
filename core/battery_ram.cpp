// Reading and writing the battery-RAM file, with the optional copier header
// on reading and the S-RTC's state behind the RAM.
#include "core/battery_ram.h"
#include "core/cartridge_header.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frontend_hooks.h"
#include "core/game_quirks.h"
#include "coproc/coproc.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

BatteryRamFile battery_ram_file;

namespace {

void remember_contents(const MemoryMap& map) {
    uint32_t size = battery_ram_bytes(map);
    std::memcpy(battery_ram_file.last_stored, map.sram, size);
    battery_ram_file.stored_size = size;
    battery_ram_file.stored_valid = 1;
}

bool write_all(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Writes the file beside the old one and renames it into place only when
// every write, the flush to the card and the close succeeded.
bool write_file_safely(const char* path, const uint8_t* data, size_t length) {
    char temporary[PATH_PART_SIZE + 8];
    if (std::snprintf(temporary, sizeof temporary, "%s.tmp", path) >= static_cast<int>(sizeof temporary)) return false;
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    bool ok = write_all(fd, data, length);
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary, path) == 0;
    if (!ok) std::remove(temporary);
    return ok;
}

}  // namespace

uint32_t battery_ram_bytes(const MemoryMap& map) { return battery_ram_size(map.sram_size_code); }

int load_battery_ram(MemoryMap& map, const char* path) {
    std::memset(map.sram, game_quirks.sram_fill, SRAM_BUFFER_SIZE);
    battery_ram_file.stored_valid = 0;
    uint32_t size = battery_ram_bytes(map);
    if (size == 0) return 1;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        srtc_reset();
        remember_contents(map);
        return 0;
    }
    size_t n = std::fread(map.sram, 1, SRAM_BUFFER_SIZE, file);
    std::fclose(file);
    if (n == size + 512) std::memmove(map.sram, map.sram + 512, size);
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
    if (!write_file_safely(path, map.sram, length)) {
        port_message(3, 5, "Could not save the battery RAM; the previous file was kept.");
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
