// The cartridge layout builders: standard LoROM and HiROM, extended HiROM,
// map mode 0x22, SuperFX, SA-1, the battery-RAM packs and the add-on base.
#include "core/cartridge_layouts.h"
#include "core/core_settings.h"
#include "coproc/coproc.h"
#include <algorithm>
#include <cstddef>
#include <cstring>

// Fills the tables through which the processors reach memory, one entry per 4 KB block. A builder
// clears the maps, walks the banks writing read entries, speeds and RAM/ROM flags, lays special
// areas over the result, and derives the write map last, so a range mapped after that step would
// not affect writes. Host entries are shifted so that adding the 16-bit bank address lands on the
// right byte; other entries are handler codes. Chip flags in settings must be final first, and
// map_sa1 also fills the SA-1's own two maps.
GuardedBuffer<EXPANSION_RAM_SIZE> expansion_ram;

namespace {

// Speed words for the three parts of a system area: work RAM at $0000, the PPU page at $2000 and
// the CPU page at $4000.
struct SystemSpeeds {
    uint32_t ram;
    uint32_t ppu_page;
    uint32_t cpu_page;
};
// The bus shifts a speed word right by 2 for a byte and by 1 for a word, so 0x20 and 0x21 both
// cost 8 and 16 cycles, and 0x18 costs 6 and 12.
constexpr SystemSpeeds STANDARD_SPEEDS = {SPEED_SLOW_RAM, SPEED_PPU_PAGE, SPEED_SLOW};
// SuperFX, SA-1 and one battery-RAM pack store raw cycle counts instead.
constexpr SystemSpeeds RAW_SPEEDS = {8, 6, 8};

// Repeats a small image through the address space: with 512 KB, bank $20 asks for 0x100000 and
// gets offset 0. Callers wrap only the start of a range, and its later blocks run on from there.
// An empty image yields 0 instead of dividing by zero.
uint32_t rom_mod(const MemoryMap& map, uint32_t offset) {
    return map.image_size ? offset % map.image_size : 0;
}

// True for banks $00-$3F and $80-$BF.
bool is_system_bank(uint32_t bank) { return (bank & 0x7F) < 0x40; }

// Starts each layout from open bus, so no block keeps an entry of the cartridge loaded before.
void clear_maps(MemoryMap& map) {
    for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
        map.read_map[b] = map_code(MAP_NONE);
        map.write_map[b] = map_code(MAP_NONE);
        map.block_speed[b] = SPEED_SLOW;
        map.block_is_ram[b] = 0;
        map.block_is_rom[b] = 0;
    }
}

// Covers $0000-$5FFF only; the caller maps the rest of the bank. The first 8 KB of work RAM appear
// in every bank given here, and they are the same bytes as $7E:0000-$7E:1FFF.
void map_system_area(MemoryMap& map, uint32_t bank, const SystemSpeeds& speeds) {
    map_host_range(map, bank, 0x0000, 0x1FFF, map.ram, 0, speeds.ram, 1, 0);
    map_code_range(map, bank, 0x2000, 0x3FFF, MAP_PPU, speeds.ppu_page, 0);
    map_code_range(map, bank, 0x4000, 0x5FFF, MAP_CPU, speeds.cpu_page, 0);
}

void map_work_ram_banks(MemoryMap& map, uint32_t speed) {
    map_host_range(map, 0x7E, 0x0000, 0xFFFF, map.ram, 0, speed, 1, 0);
    map_host_range(map, 0x7F, 0x0000, 0xFFFF, map.ram, 0x10000, speed, 1, 0);
}

void map_rom(MemoryMap& map, uint32_t bank, uint32_t start, uint32_t end, uint32_t offset,
             uint32_t speed = SPEED_SLOW) {
    // The ROM flag set here is what makes rebuild_write_map drop writes to these blocks.
    map_host_range(map, bank, start, end, map.rom, offset, speed, 0, 1);
}

// The same 32 KB page in both halves of a bank.
void map_rom_both_halves(MemoryMap& map, uint32_t bank, uint32_t offset) {
    map_rom(map, bank, 0x0000, 0x7FFF, offset);
    map_rom(map, bank, 0x8000, 0xFFFF, offset);
}

void map_lorom_sram_banks(MemoryMap& map, uint32_t first, uint32_t last) {
    for (uint32_t b = first; b <= last; ++b) map_code_range(map, b, 0x0000, 0xFFFF, MAP_LOROM_SRAM, SPEED_SLOW_RAM, 1);
}

// Banks $70-$73 of the battery-RAM packs: bank $70 + n shows battery RAM from
// n * 32 KB on. The windows reach past the 128 KB buffer, so each block wraps.
void map_sram_pack_tail(MemoryMap& map, uint32_t speed) {
    map_work_ram_banks(map, speed);
    for (uint32_t n = 0; n < 4; ++n) {
        for (uint32_t k = 0; k < 16; ++k) {
            // The mask works because the buffer size is a power of two. For n = 3 and k = 8 the
            // sum is 0x20000, which wraps to 0, so $73:8000 shows the start of battery RAM. Such a
            // jump in mid-bank is why each block gets its own entry.
            uint32_t offset = (n * 0x8000 + k * 0x1000) & (SRAM_BUFFER_SIZE - 1);
            map_host_range(map, 0x70 + n, k << 12, (k << 12) | 0xFFF, map.sram, offset, speed, 1, 0);
        }
    }
}

// System area, open $6000-$7FFF and one 32 KB ROM page at $8000.
void map_pack_bank(MemoryMap& map, uint32_t bank, uint32_t rom_offset, const SystemSpeeds& speeds,
                   uint32_t rom_speed) {
    // rom_offset is used as given, without rom_mod, so the caller has to pass an offset that lies
    // inside the ROM buffer.
    map_system_area(map, bank, speeds);
    map_code_range(map, bank, 0x6000, 0x7FFF, MAP_NONE, rom_speed, 0);
    map_rom(map, bank, 0x8000, 0xFFFF, rom_offset, rom_speed);
}

void map_pack_upper_banks(MemoryMap& map) {
    for (uint32_t b = 0x40; b <= 0xFF; ++b) {
        // These banks are left to others: map_sram_pack_tail fills battery and work RAM, and the
        // callers of map_sram_pack_common fill $80-$BF.
        if ((b >= 0x70 && b <= 0x73) || b == 0x7E || b == 0x7F || (b >= 0x80 && b <= 0xBF)) continue;
        // Banks $40 and $C0 both show offset 0x200000, because only the low six bits of the bank
        // count.
        map_rom_both_halves(map, b, 0x200000 + (b & 0x3F) * 0x8000);
    }
}

// Stores one entry in all the blocks of the range, so a host entry must already be shifted for the
// range's start.
void sa1_map_entries(BlockEntry* entries, uint32_t bank, uint32_t start, uint32_t end, BlockEntry entry) {
    for (uint32_t a = start; a <= end; a += 0x1000) entries[bank_block(bank, a)] = entry;
}

// Builds both SA-1 maps in one pass. They differ only where ROM lies, which the write map leaves
// at MAP_NONE.
void build_sa1_maps(MemoryMap& map) {
    for (uint32_t b = 0; b < NUM_BLOCKS; ++b) sa1_read_map[b] = sa1_write_map[b] = map_code(MAP_NONE);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        BlockEntry* maps[2] = {sa1_read_map, sa1_write_map};
        for (BlockEntry* m : maps) {
            if (is_system_bank(b)) {
                // The SA-1 sees the 4 KB at io_registers + 0x3000 twice: here at $0000, and at
                // $3000 through the unshifted entry below. The main processor reaches the same
                // bytes at $3000.
                sa1_map_entries(m, b, 0x0000, 0x0FFF, host_block_entry(map.io_registers, 0x3000, 0));
                sa1_map_entries(m, b, 0x1000, 0x1FFF, map_code(MAP_NONE));
                sa1_map_entries(m, b, 0x2000, 0x2FFF, map_code(MAP_PPU));
                sa1_map_entries(m, b, 0x3000, 0x3FFF, map.io_registers);
                sa1_map_entries(m, b, 0x4000, 0x5FFF, map_code(MAP_CPU));
                sa1_map_entries(m, b, 0x6000, 0x7FFF, map_code(MAP_RAM_WINDOW));
                BlockEntry rom = m == sa1_read_map ? host_block_entry(map.rom, rom_mod(map, (b & 0x3F) * 0x8000), 0x8000)
                                                   : map_code(MAP_NONE);
                sa1_map_entries(m, b, 0x8000, 0xFFFF, rom);
            } else if ((b >= 0x40 && b <= 0x5F) || (b >= 0x70 && b <= 0x7D)) {
                // Even banks show the first 64 KB of battery RAM and odd banks the second, as in
                // map_sa1, so both processors share the data.
                sa1_map_entries(m, b, 0x0000, 0xFFFF, host_block_entry(map.sram, (b & 1) * 0x10000, 0));
            } else if (b >= 0x60 && b <= 0x6F) {
                sa1_map_entries(m, b, 0x0000, 0xFFFF, map_code(MAP_BWRAM_BITMAP_1));
            } else if (b == 0x7E || b == 0x7F) {
                sa1_map_entries(m, b, 0x0000, 0xFFFF, host_block_entry(map.ram, (b & 1) * 0x10000, 0));
            } else {
                // The branches above leave only $C0-$FF, so the subtraction cannot wrap.
                BlockEntry rom = m == sa1_read_map ? host_block_entry(map.rom, rom_mod(map, (b - 0xC0) * 0x10000), 0)
                                                   : map_code(MAP_NONE);
                sa1_map_entries(m, b, 0x0000, 0xFFFF, rom);
            }
        }
    }
}

}  // namespace

// The entry may lie outside the buffer (only the block's own range is ever
// indexed), so it is formed as an address rather than by pointer arithmetic.
BlockEntry host_block_entry(uint8_t* buffer, uint32_t offset, uint32_t start) {
    // For buffer offset 0 at $8000 the entry is buffer - 0x8000, and indexing it with 0x8000 reads
    // buffer[0].
    return reinterpret_cast<BlockEntry>(reinterpret_cast<uintptr_t>(buffer) + offset - start);
}

// One entry serves the whole range, because the bus adds the full 16-bit address and not the
// offset within the block. The range must stay within one bank and start on a 4 KB boundary. The
// write map is not touched.
void map_host_range(MemoryMap& map, uint32_t bank, uint32_t start, uint32_t end, uint8_t* buffer,
                    uint32_t offset, uint32_t speed, uint8_t is_ram, uint8_t is_rom) {
    BlockEntry entry = host_block_entry(buffer, offset, start);
    for (uint32_t a = start; a <= end; a += 0x1000) {
        uint32_t block = bank_block(bank, a);
        map.read_map[block] = entry;
        map.block_speed[block] = speed;
        map.block_is_ram[block] = is_ram;
        map.block_is_rom[block] = is_rom;
    }
}

// Clears the ROM flag, so rebuild_write_map passes the same code on and the handler receives
// writes as well as reads.
void map_code_range(MemoryMap& map, uint32_t bank, uint32_t start, uint32_t end, uintptr_t code,
                    uint32_t speed, uint8_t is_ram) {
    for (uint32_t a = start; a <= end; a += 0x1000) {
        uint32_t block = bank_block(bank, a);
        map.read_map[block] = map_code(code);
        map.block_speed[block] = speed;
        map.block_is_ram[block] = is_ram;
        map.block_is_rom[block] = 0;
    }
}

// Has to follow the last change to the read map or the ROM flags, since it copies their state at
// the time of the call.
void rebuild_write_map(MemoryMap& map) {
    for (uint32_t b = 0; b < NUM_BLOCKS; ++b)
        map.write_map[b] = map.block_is_rom[b] ? map_code(MAP_NONE) : map.read_map[b];
}

void map_lorom(MemoryMap& map) {
    clear_maps(map);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        if (is_system_bank(b)) {
            map_system_area(map, b, STANDARD_SPEEDS);
            // The DSP is tested before the C4, so only one of them can own $6000-$7FFF. With
            // neither, the expansion RAM is mapped there without the RAM flag, and reads of it
            // leave cpu.wait_address alone.
            if (settings.has_dsp1)
                map_code_range(map, b, 0x6000, 0x7FFF, MAP_COPROC, SPEED_SLOW, 0);
            else if (settings.has_c4)
                map_code_range(map, b, 0x6000, 0x7FFF, MAP_C4, SPEED_SLOW, 0);
            else
                map_host_range(map, b, 0x6000, 0x7FFF, expansion_ram.bytes, 0, SPEED_SLOW, 0, 0);
            map_rom(map, b, 0x8000, 0xFFFF, rom_mod(map, (b & 0x3F) * 0x8000));
        } else if (b >= 0x70 && b <= 0x77) {
            map_lorom_sram_banks(map, b, b);
        } else if (b != 0x7E && b != 0x7F) {
            // The halves use different masks: bank $40 shows offset 0 in its lower half and
            // 0x200000 in its upper half. When the image size divides 2 MB, both wrap to the same
            // page.
            map_rom(map, b, 0x0000, 0x7FFF, rom_mod(map, (b & 0x3F) * 0x8000));
            map_rom(map, b, 0x8000, 0xFFFF, rom_mod(map, (b & 0x7F) * 0x8000));
        }
    }
    // Lays the DSP port over ROM that the loop has just mapped, so it has to come after the loop.
    if (settings.has_dsp1) {
        for (uint32_t b = 0x30; b <= 0x3F; ++b) {
            map_code_range(map, b, 0x6000, 0xFFFF, MAP_COPROC, SPEED_SLOW, 0);
            map_code_range(map, b | 0x80, 0x6000, 0xFFFF, MAP_COPROC, SPEED_SLOW, 0);
        }
        for (uint32_t b = 0xE0; b <= 0xEF; ++b) map_code_range(map, b, 0x0000, 0xFFFF, MAP_COPROC, SPEED_SLOW, 0);
    }
    map_work_ram_banks(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
}

// HiROM and extended HiROM share everything but the ROM offsets and the DSP port.
static void map_hirom_common(MemoryMap& map, bool dsp_port, uint32_t (*offset_of)(uint32_t bank, int kind),
                             int kind) {
    clear_maps(map);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        if (is_system_bank(b)) {
            map_system_area(map, b, STANDARD_SPEEDS);
            // Banks $30-$3F and $B0-$BF carry battery RAM here, while the other system banks carry
            // the DSP port or open bus.
            if ((b & 0x3F) >= 0x30)
                map_code_range(map, b, 0x6000, 0x7FFF, MAP_HIROM_SRAM, SPEED_SLOW_RAM, 1);
            else
                map_code_range(map, b, 0x6000, 0x7FFF, dsp_port ? MAP_COPROC : MAP_NONE, SPEED_SLOW, 0);
            // The 0x8000 is added after wrapping, which selects the upper half of the 64 KB page:
            // with plain HiROM, $01:8000 reads the same byte as $C1:8000.
            map_rom(map, b, 0x8000, 0xFFFF, rom_mod(map, offset_of(b, kind)) + 0x8000);
        } else if (b >= 0x70 && b <= 0x77) {
            map_lorom_sram_banks(map, b, b);
        } else if (b != 0x7E && b != 0x7F) {
            map_rom(map, b, 0x0000, 0xFFFF, rom_mod(map, offset_of(b, kind)));
        }
    }
    map_work_ram_banks(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
}

// Banks $00, $40, $80 and $C0 all start at offset 0.
static uint32_t hirom_offset(uint32_t bank, int) { return (bank & 0x3F) * 0x10000; }

// With kind 0, banks $C0-$FF show the image from its start and the others from 4 MB on, so $C1
// gives 0x10000 and $41 gives 0x410000. With a nonzero kind, the others start at 0 and $C0-$FF at
// 2 MB, so $C1 gives 0x210000. System banks leave first, which makes the bank < 0x80 test mean
// $40-$7F.
static uint32_t extended_hirom_offset(uint32_t bank, int kind) {
    if (is_system_bank(bank)) return (kind ? 0 : 0x400000) + (bank & 0x3F) * 0x10000;
    if (bank < 0x80) return (kind ? 0 : 0x400000) + (bank - 0x40) * 0x10000;
    return (kind ? 0x200000 : 0) + (bank - 0xC0) * 0x10000;
}

void map_hirom(MemoryMap& map) { map_hirom_common(map, settings.has_dsp1 != 0, hirom_offset, 0); }

// Passes no DSP port, so $6000-$7FFF stays open in banks $00-$2F and $80-$AF.
void map_extended_hirom(MemoryMap& map, int interleave_kind) {
    map_hirom_common(map, false, extended_hirom_offset, interleave_kind);
}

// Mixes two page sizes: system banks step through ROM by 32 KB and upper banks by 64 KB, so
// $02:8000 and $C1:0000 both read offset 0x10000.
void map_mode_22(MemoryMap& map) {
    clear_maps(map);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        if (is_system_bank(b)) {
            map_system_area(map, b, STANDARD_SPEEDS);
            map_code_range(map, b, 0x6000, 0x7FFF, MAP_COPROC, SPEED_SLOW, 0);
            map_rom(map, b, 0x8000, 0xFFFF, rom_mod(map, (b & 0x3F) * 0x8000));
        } else if (b >= 0x70 && b <= 0x77) {
            map_lorom_sram_banks(map, b, b);
        } else if (b != 0x7E && b != 0x7F) {
            map_rom(map, b, 0x0000, 0xFFFF, rom_mod(map, (b & 0x3F) * 0x10000));
        }
    }
    map_work_ram_banks(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
}

// The first 2 MB as the SuperFX's linear view reads them: an image below
// 2 MB is repeated behind its end, so no bank shows what the buffer held.
static void mirror_superfx_image(MemoryMap& map) {
    const uint32_t size = map.image_size < FX_LOROM_VIEW_OFFSET ? map.image_size : FX_LOROM_VIEW_OFFSET;
    // With nothing to copy the loop below would never advance, so the view is zeroed instead.
    if (size == 0) {
        std::memset(map.rom, 0, FX_LOROM_VIEW_OFFSET);
        return;
    }
    // Doubles the filled part on each pass: 512 KB grows to 1 MB and then 2 MB. The chunk never
    // exceeds what is already filled, so source and destination do not overlap.
    for (uint32_t filled = size; filled < FX_LOROM_VIEW_OFFSET;) {
        const uint32_t chunk = std::min(filled, FX_LOROM_VIEW_OFFSET - filled);
        std::memcpy(map.rom + filled, map.rom, chunk);
        filled += chunk;
    }
}

void map_superfx(MemoryMap& map) {
    // Must come before the page copies, which read all of the first 2 MB.
    mirror_superfx_image(map);
    // The SuperFX's LoROM view: bank n at 0x200000 + n * 64 KB holds page n
    // twice; built from the first 2 MB, it fits the buffer for any image.
    for (uint32_t n = 0; n < 64; ++n) {
        // The last source page ends at 0x200000, where the first copy begins, so no copy
        // overwrites a page still to be read.
        uint8_t* bank = map.rom + 0x200000 + n * 0x10000;
        std::memcpy(bank, map.rom + n * 0x8000, 0x8000);
        std::memcpy(bank + 0x8000, map.rom + n * 0x8000, 0x8000);
    }
    clear_maps(map);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        if (is_system_bank(b)) {
            map_system_area(map, b, RAW_SPEEDS);
            // Every system bank shows the first 8 KB of battery RAM, the same bytes as
            // $70:0000-$70:1FFF.
            map_host_range(map, b, 0x6000, 0x7FFF, map.sram, 0, 9, 1, 0);
            // With speed 0 the bus adds no cycles for reads from these blocks.
            map_rom(map, b, 0x8000, 0xFFFF, rom_mod(map, (b & 0x3F) * 0x8000), 0);
        } else if (b == 0x70 || b == 0x71) {
            map_host_range(map, b, 0x0000, 0xFFFF, map.sram, (b - 0x70) * 0x10000, SPEED_SLOW_RAM, 1, 0);
        } else if (b != 0x7E && b != 0x7F) {
            map_rom(map, b, 0x0000, 0xFFFF, rom_mod(map, (b & 0x3F) * 0x10000));
        }
    }
    map_work_ram_banks(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
}

void map_sa1(MemoryMap& map) {
    clear_maps(map);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        if (is_system_bank(b)) {
            map_host_range(map, b, 0x0000, 0x1FFF, map.ram, 0, 8, 1, 0);
            map_code_range(map, b, 0x2000, 0x2FFF, MAP_PPU, 6, 0);
            map_host_range(map, b, 0x3000, 0x3FFF, map.io_registers, 0x3000, 6, 0, 0);
            map_code_range(map, b, 0x4000, 0x5FFF, MAP_CPU, 8, 0);
            map_code_range(map, b, 0x6000, 0x7FFF, MAP_RAM_WINDOW, 8, 0);
            map_rom(map, b, 0x8000, 0xFFFF, rom_mod(map, (b & 0x3F) * 0x8000), 8);
        } else if (b >= 0x40 && b <= 0x7D) {
            // Without the RAM flag, reads here do not set cpu.wait_address. The 128 KB buffer
            // repeats every two banks.
            map_host_range(map, b, 0x0000, 0xFFFF, map.sram, ((b - 0x40) & 1) * 0x10000, SPEED_SLOW, 0, 0);
        } else if (b >= 0xC0) {
            map_rom(map, b, 0x0000, 0xFFFF, rom_mod(map, (b - 0xC0) * 0x10000));
        }
    }
    map_work_ram_banks(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
    build_sa1_maps(map);
}

// Banks $00-$3F of the first two packs, and the upper banks they share.
static void map_sram_pack_common(MemoryMap& map) {
    clear_maps(map);
    for (uint32_t b = 0; b <= 0x3F; ++b) map_pack_bank(map, b, b * 0x8000, STANDARD_SPEEDS, SPEED_SLOW);
    map_pack_upper_banks(map);
}

void map_sram_pack_a(MemoryMap& map) {
    map_sram_pack_common(map);
    for (uint32_t b = 0x80; b <= 0x9F; ++b) map_pack_bank(map, b, 0x200000 + (b - 0x80) * 0x8000, RAW_SPEEDS, 8);
    // Shows the second megabyte again, the same pages as banks $20-$3F.
    for (uint32_t b = 0xA0; b <= 0xBF; ++b)
        map_pack_bank(map, b, 0x100000 + (b - 0xA0) * 0x8000, STANDARD_SPEEDS, SPEED_SLOW);
    map_sram_pack_tail(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
}

void map_sram_pack_b(MemoryMap& map) {
    map_sram_pack_common(map);
    // Repeats banks $00-$3F, page for page.
    for (uint32_t b = 0x80; b <= 0xBF; ++b)
        map_pack_bank(map, b, (b & 0x3F) * 0x8000, STANDARD_SPEEDS, SPEED_SLOW);
    map_sram_pack_tail(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
}

// Unlike the first two packs, the upper banks also get a system area, and the same 64 ROM pages
// repeat every $40 banks.
void map_sram_pack_c(MemoryMap& map) {
    clear_maps(map);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        if ((b >= 0x70 && b <= 0x73) || b == 0x7E || b == 0x7F) continue;
        map_pack_bank(map, b, (b & 0x3F) * 0x8000, STANDARD_SPEEDS, SPEED_SLOW);
    }
    // 0x18 | 1 makes battery and work RAM cost 6 cycles per byte instead of the 8 used by the
    // other packs.
    map_sram_pack_tail(map, SPEED_PPU_PAGE | 1);
    rebuild_write_map(map);
}

// Battery RAM sits at $60-$67, which leaves $70-$7D to ROM. System banks show the first 2 MB, and
// the upper banks show the next 2 MB with each 32 KB page in both halves.
void map_addon(MemoryMap& map) {
    clear_maps(map);
    for (uint32_t b = 0; b <= 0xFF; ++b) {
        if (is_system_bank(b)) {
            map_pack_bank(map, b, (b & 0x3F) * 0x8000, STANDARD_SPEEDS, SPEED_SLOW);
        } else if (b >= 0x60 && b <= 0x67) {
            map_lorom_sram_banks(map, b, b);
        } else if (b != 0x7E && b != 0x7F) {
            map_rom_both_halves(map, b, 0x200000 + (b & 0x3F) * 0x8000);
        }
    }
    map_work_ram_banks(map, SPEED_SLOW_RAM);
    rebuild_write_map(map);
}
