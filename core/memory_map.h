// MemoryMap: the console's memory buffers, the cartridge description and the
// 4096-block read and write maps through which the main processor reaches
// the 24-bit address space.
#pragma once
#include <cstddef>
#include <cstdint>

// A block entry is a host pointer p (the byte of address A is p[A & 0xFFFF])
// or a handler code below 12, stored as a small integer in the pointer.
using BlockEntry = uint8_t*;

enum HandlerCode : uintptr_t {
    MAP_PPU = 0,         // $2000-$3FFF page: picture unit and routed registers
    MAP_CPU = 1,         // $4000-$5FFF page: processor ports and DMA
    MAP_COPROC = 2,      // DSP data port
    MAP_LOROM_SRAM = 3,  // battery RAM by full address under sram_mask
    MAP_HIROM_SRAM = 4,  // battery RAM in 8 KB windows at $6000-$7FFF
    MAP_NONE = 5,        // open bus
    MAP_RESERVED = 6,    // never placed; served as open bus
    MAP_C4 = 7,          // C4 window
    MAP_RAM_WINDOW = 8,  // ram_window at $6000-$7FFF (SA-1)
    MAP_BWRAM_BITMAP_1 = 9,
    MAP_BWRAM_BITMAP_2 = 10,
    MAP_SA1_BWRAM = 11,  // SA-1 BW-RAM
    MAP_LAST = 12
};

inline BlockEntry map_code(uintptr_t code) { return reinterpret_cast<BlockEntry>(code); }
inline bool is_handler_code(BlockEntry e) { return reinterpret_cast<uintptr_t>(e) < MAP_LAST; }
inline uintptr_t handler_code_of(BlockEntry e) { return reinterpret_cast<uintptr_t>(e); }

constexpr uint32_t NUM_BLOCKS = 4096;
constexpr uint32_t WORK_RAM_SIZE = 0x20000;
constexpr uint32_t SRAM_BUFFER_SIZE = 0x20000;
constexpr uint32_t VRAM_SIZE = 0x10000;
constexpr uint32_t IO_REGISTER_SIZE = 0x8000;
constexpr uint32_t MAX_ROM_SIZE = 0x600000;
constexpr uint32_t ROM_ALLOCATION_SIZE = 0x608200;  // register file + 6 MB + copier header
constexpr uint32_t ROM_OFFSET = 0x8000;              // rom = io_registers + ROM_OFFSET
constexpr uint32_t C4_RAM_OFFSET = 0x410000;         // c4_ram = rom + C4_RAM_OFFSET

// A block entry's pointer may address a whole 64 KB bank of which only one
// 4 KB block lies in the buffer, and code may run through all of that bank
// and a few bytes past its end. Every buffer reachable through a host
// pointer therefore carries zero-filled guards: the instruction fetch and the
// unsplit word store at an 8 KB edge stay inside the allocation, and a
// program that runs off a buffer meets 0x00 (BRK), which leaves through the
// vector.
constexpr uint32_t HOST_GUARD_FRONT = 0x10000;
constexpr uint32_t HOST_GUARD_BACK = 0x10000 + 16;

// Storage for a fixed buffer that a layout maps through host pointers (the
// standard LoROM expansion RAM): use bytes, never the guards.
template <uint32_t N>
struct GuardedBuffer {
    uint8_t front_guard[HOST_GUARD_FRONT];
    uint8_t bytes[N];
    uint8_t back_guard[HOST_GUARD_BACK];
};

struct MemoryMap {
    uint8_t* ram;
    uint8_t* rom;
    uint8_t* vram;
    uint8_t* sram;
    uint8_t* ram_window;
    uint8_t* io_registers;
    uint8_t* c4_ram;
    uint8_t hirom;
    uint8_t lorom;
    uint8_t sram_size_code;

    BlockEntry read_map[NUM_BLOCKS];
    BlockEntry write_map[NUM_BLOCKS];
    uint32_t block_speed[NUM_BLOCKS];
    uint8_t block_is_ram[NUM_BLOCKS];
    uint8_t block_is_rom[NUM_BLOCKS];

    // cartridge description
    char rom_title[23];
    char game_code[5];
    char maker_code[3];
    uint8_t map_mode;
    uint8_t cartridge_type;
    uint8_t rom_size_code;
    uint32_t header_checksum;
    uint32_t header_complement;
    uint32_t image_crc32;
    uint32_t image_size;
    uint32_t copier_header_count;
    uint32_t frames_per_second;
    char loaded_rom_path[4096];
    uint8_t* sdd1_pack_index;
    uint8_t* sdd1_pack_data;
    uint32_t sdd1_pack_count;
    uint32_t sdd1_pack_data_size;
    uint8_t rom_loaded;  // 1 after a successful load; a failed load leaves no game

    // Raw allocations behind the guarded buffers (what free_memory frees).
    uint8_t* ram_allocation;
    uint8_t* sram_allocation;
    uint8_t* vram_allocation;
    uint8_t* rom_allocation;
    // 1 once init_memory has succeeded; loads are refused while it is 0.
    uint8_t initialised;
};

// The largest sram_mask the 128 KB battery-RAM buffer allows; a mask from a
// cartridge header is limited to it where it is set.
constexpr uint32_t SRAM_MASK_LIMIT = SRAM_BUFFER_SIZE - 1;
constexpr uint32_t clamp_sram_mask(uint32_t mask) { return mask > SRAM_MASK_LIMIT ? SRAM_MASK_LIMIT : mask; }

extern MemoryMap memory;

// Frees the S-DD1 pack index and data and forgets them, count included, so
// that no later lookup walks freed entries.
void free_sdd1_packs(MemoryMap& map);

// Published copies of three MemoryMap pointers for code that does not take the record.
extern uint8_t* register_file;
extern uint8_t* rom_image;
extern uint8_t* sram_image;
