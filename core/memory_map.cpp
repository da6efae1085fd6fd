// The memory record and its buffers: init_memory allocates work RAM, battery
// RAM, video RAM, the ROM allocation (register file in front of the image)
// and the renderer's tile caches once at start-up; free_memory releases them.
#include "core/bus.h"
#include "coproc/coproc.h"
#include "picture/ppu_state.h"
#include <cstdlib>
#include <cstring>

MemoryMap memory;
uint8_t* register_file;
uint8_t* rom_image;
uint8_t* sram_image;

namespace {

// A buffer with zero-filled guards on both sides (see HOST_GUARD_FRONT);
// returns the raw allocation and leaves the usable start in *buffer.
uint8_t* allocate_guarded(uint32_t size, uint8_t** buffer) {
    uint8_t* raw = static_cast<uint8_t*>(std::calloc(size_t(HOST_GUARD_FRONT) + size + HOST_GUARD_BACK, 1));
    *buffer = raw ? raw + HOST_GUARD_FRONT : nullptr;
    return raw;
}

void release(uint8_t*& pointer) {
    std::free(pointer);
    pointer = nullptr;
}

}  // namespace

int init_memory(MemoryMap& map) {
    free_memory(map);
    map.ram_allocation = allocate_guarded(WORK_RAM_SIZE, &map.ram);
    map.sram_allocation = allocate_guarded(SRAM_BUFFER_SIZE, &map.sram);
    map.vram_allocation = allocate_guarded(VRAM_SIZE, &map.vram);
    map.rom_allocation = allocate_guarded(ROM_ALLOCATION_SIZE, &map.io_registers);
    TileCacheBuffers& caches = ppu_render.tile_cache;
    bool caches_ok = true;
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth) {
        caches.slots[depth] = static_cast<uint8_t*>(std::malloc(TILE_CACHE_BYTES[depth]));
        caches.status[depth] = static_cast<uint8_t*>(std::malloc(TILE_STATUS_BYTES[depth]));
        caches_ok = caches_ok && caches.slots[depth] && caches.status[depth];
    }
    if (!map.ram_allocation || !map.sram_allocation || !map.vram_allocation || !map.rom_allocation || !caches_ok) {
        free_memory(map);
        return 0;
    }
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth) std::memset(caches.status[depth], 0, TILE_STATUS_BYTES[depth]);
    map.rom = map.io_registers + ROM_OFFSET;
    map.c4_ram = map.rom + C4_RAM_OFFSET;
    // The window $2224 = 0 selects, so that $6000-$7FFF of an SA-1 cartridge
    // is usable before the game first writes $2224.
    map.ram_window = map.sram;
    fx_setup.register_space = map.io_registers + 0x3000;
    fx_setup.ram_banks = 1;
    fx_setup.ram = map.sram;
    fx_setup.rom_banks = 64;
    fx_setup.rom = map.rom;
    register_file = map.io_registers;
    rom_image = map.rom;
    sram_image = map.sram;
    map.sdd1_pack_index = nullptr;
    map.sdd1_pack_data = nullptr;
    map.initialised = 1;
    return 1;
}

void free_sdd1_packs(MemoryMap& map) {
    release(map.sdd1_pack_index);
    release(map.sdd1_pack_data);
    map.sdd1_pack_count = 0;
    map.sdd1_pack_data_size = 0;
}

void free_memory(MemoryMap& map) {
    if (register_file == map.io_registers) register_file = nullptr;
    if (rom_image == map.rom) rom_image = nullptr;
    if (sram_image == map.sram) sram_image = nullptr;
    release(map.ram_allocation);
    release(map.sram_allocation);
    release(map.vram_allocation);
    release(map.rom_allocation);
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth) {
        release(ppu_render.tile_cache.slots[depth]);
        release(ppu_render.tile_cache.status[depth]);
    }
    free_sdd1_packs(map);
    // The maps pointed into the buffers just freed: nothing may reach them.
    for (uint32_t block = 0; block < NUM_BLOCKS; ++block)
        map.read_map[block] = map.write_map[block] = map_code(MAP_NONE);
    map.ram = map.sram = map.vram = map.io_registers = map.rom = map.c4_ram = nullptr;
    map.ram_window = nullptr;
    map.initialised = 0;
}
