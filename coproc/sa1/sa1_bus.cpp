// The SA-1's bus: the handlers behind its map codes (registers, BW-RAM, the
// BW-RAM window and the two bitmap views), the fetch pointer, and the
// run-time remapping by the ROM bank and BW-RAM window registers.
#include "coproc/sa1/sa1_bus.h"

// Each map entry covers a 4 KB block of the 24-bit space and holds either a host pointer or a
// small code that picks a handler from the tables below. Host pointers are biased so that adding
// the low 16 address bits lands on the right byte. The window and bank registers act by rewriting
// entries, so an ordinary access never consults them. Instruction fetch bypasses the handlers:
// sa1_set_pc_base turns an entry into a pointer, which keeps its old target after a remap until it
// is set again.
BlockEntry sa1_read_map[NUM_BLOCKS];
BlockEntry sa1_write_map[NUM_BLOCKS];

namespace {

// Masking wraps correctly only while the buffer size is a power of two.
constexpr uint32_t BWRAM_MASK = SRAM_BUFFER_SIZE - 1;

// Every window and bitmap index wraps inside the 128 KB BW-RAM buffer, so
// no register value can reach past it.
uint8_t& window_byte(uint32_t index) {
    const uint32_t start = static_cast<uint32_t>(sa1.bwram_window - memory.sram);
    return memory.sram[(start + index) & BWRAM_MASK];
}

// Pixel n of a bitmap view whose bytes are reached through `byte_at`.
template <uint8_t& (*ByteAt)(uint32_t)>
uint8_t bitmap_pixel(uint32_t n) {
    // At 2 bpp, pixel 5 is bits 2-3 of byte 1; at 4 bpp it is the high nibble of byte 2.
    if (sa1.bitmap_bpp == 2) return (ByteAt((n >> 2) & 0xFFFF) >> ((n & 3) * 2)) & 3;
    return (ByteAt((n >> 1) & 0xFFFF) >> ((n & 1) * 4)) & 15;
}

template <uint8_t& (*ByteAt)(uint32_t)>
void replace_pixel(uint32_t n, uint8_t value) {
    if (sa1.bitmap_bpp == 2) {
        const uint32_t shift = (n & 3) * 2;
        uint8_t& byte = ByteAt((n >> 2) & 0xFFFF);
        // Bits of value above the pixel depth are dropped and the neighbouring pixels in the byte
        // are kept.
        byte = static_cast<uint8_t>((byte & ~(3u << shift)) | (value & 3) << shift);
    } else {
        const uint32_t shift = (n & 1) * 4;
        uint8_t& byte = ByteAt((n >> 1) & 0xFFFF);
        byte = static_cast<uint8_t>((byte & ~(15u << shift)) | (value & 15) << shift);
    }
}

uint8_t& bwram_byte(uint32_t index) { return memory.sram[index & BWRAM_MASK]; }

uint8_t read_register_bus(uint32_t address) { return sa1_read_register(static_cast<uint16_t>(address)); }
void write_register_bus(uint8_t value, uint32_t address) { sa1_write_register(value, static_cast<uint16_t>(address)); }

uint8_t read_bwram(uint32_t address) { return memory.sram[address & 0xFFFF]; }
void write_bwram(uint8_t value, uint32_t address) { memory.sram[address & 0xFFFF] = value; }

// Dropping the bank and bit 15 makes $6000-$7FFF of any mapped bank give 0-0x1FFF.
uint32_t window_index(uint32_t address) { return (address & 0x7FFF) - 0x6000; }
uint8_t read_bwram_window(uint32_t address) { return window_byte(window_index(address)); }
void write_bwram_window(uint8_t value, uint32_t address) { window_byte(window_index(address)) = value; }

uint8_t read_bitmap(uint32_t address) { return bitmap_pixel<bwram_byte>((address & 0xFFFFFF) - 0x600000); }
void write_bitmap(uint8_t value, uint32_t address) {
    replace_pixel<bwram_byte>((address & 0xFFFFFF) - 0x600000, value);
}

// Each address is one pixel, so the 8 KB range spans 0x800 bytes at 2 bpp and 0x1000 at 4 bpp.
uint8_t read_bitmap_window(uint32_t address) { return bitmap_pixel<window_byte>((address & 0xFFFF) - 0x6000); }
void write_bitmap_window(uint8_t value, uint32_t address) {
    replace_pixel<window_byte>((address & 0xFFFF) - 0x6000, value);
}

uint8_t read_open(uint32_t) { return 0; }
void write_ignore(uint8_t, uint32_t) {}

void set_blocks(BlockEntry* map, uint32_t bank, uint32_t start, uint32_t end, BlockEntry entry) {
    // The end is inclusive, and one entry serves the whole range because the access adds the full
    // 16-bit offset.
    for (uint32_t a = start; a <= end; a += 0x1000) map[((bank & 0xFF) << 4) | (a >> 12)] = entry;
}

// A ROM offset wraps on the image, as the cartridge layout's do, so a bank
// register can never point past the image buffer.
uint8_t* rom_entry(uint32_t offset, uint32_t start) {
    // An empty image gives offset 0 instead of a division by zero.
    const uint32_t wrapped = memory.image_size ? offset % memory.image_size : 0;
    // Subtracting start cancels the offset added on access. The sum is done on integers because
    // the biased address may lie before the buffer.
    return reinterpret_cast<BlockEntry>(reinterpret_cast<uintptr_t>(memory.rom) + wrapped - start);
}

}  // namespace

// The position is the handler code, so the order must match the map codes and the write table.
const Sa1ReadHandler sa1_read_handlers[16] = {
    read_register_bus,   // 0 registers
    read_open,           // 1
    read_open,           // 2
    read_bwram,          // 3 BW-RAM
    read_open,           // 4
    read_open,           // 5 open
    read_open,           // 6
    read_open,           // 7
    read_bwram_window,   // 8 BW-RAM window
    read_bitmap,         // 9 bitmap view
    read_bitmap_window,  // 10 bitmap view of the window
    read_bwram,          // 11 BW-RAM
    read_open, read_open, read_open, read_open,
};

const Sa1WriteHandler sa1_write_handlers[16] = {
    write_register_bus,   // 0 registers
    write_ignore,         // 1
    write_ignore,         // 2
    write_bwram,          // 3 BW-RAM
    write_ignore,         // 4
    write_ignore,         // 5 open
    write_ignore,         // 6
    write_ignore,         // 7
    write_bwram_window,   // 8 BW-RAM window
    write_bitmap,         // 9 bitmap view
    write_bitmap_window,  // 10 bitmap view of the window
    write_bwram,          // 11 BW-RAM
    write_ignore, write_ignore, write_ignore, write_ignore,
};

uint8_t sa1_read_byte(uint32_t address) { return sa1_bus_read(address); }
void sa1_write_byte(uint8_t value, uint32_t address) { sa1_bus_write(value, address); }

void sa1_set_pc_base(uint32_t address) {
    BlockEntry entry = sa1_read_map[(address >> 12) & 0xFFF];
    // Fetches read straight through a pointer, so a code must become host memory here, biased by
    // the address where its region begins.
    if (is_handler_code(entry)) {
        switch (handler_code_of(entry)) {
        case MAP_PPU: entry = memory.io_registers - 0x2000; break;
        case MAP_CPU: entry = memory.io_registers - 0x4000; break;
        case MAP_COPROC: entry = memory.io_registers - 0x6000; break;
        case MAP_LOROM_SRAM:
        case MAP_SA1_BWRAM: entry = memory.sram; break;
        case MAP_HIROM_SRAM: entry = memory.sram - 0x6000; break;
        case MAP_RAM_WINDOW: entry = sa1.bwram_window - 0x6000; break;
        // Other codes, the bitmap views included, fetch from work RAM, so a code number is never
        // used as a pointer.
        default: entry = memory.ram; break;
        }
    }
    sa1.pc_base = entry;
    sa1.pc_pointer = entry + (address & 0xFFFF);
}

void sa1_map_bwram_window(uint8_t value) {
    BlockEntry code;
    uint32_t start;
    if (value & 0x80) {
        code = map_code(MAP_BWRAM_BITMAP_2);
        // Value 0x83 starts the view at 0x1800, while 0x03 in the other branch starts the window
        // at 0x6000.
        start = (value & 0x7Fu) * 0x800;
    } else {
        code = map_code(MAP_RAM_WINDOW);
        start = (value & 7u) * 0x2000;
    }
    sa1.bwram_window = memory.sram + (start & BWRAM_MASK);
    for (uint32_t bank = 0; bank < 0x100; ++bank) {
        // Only banks $00-$3F and $80-$BF carry the window.
        if ((bank & 0x7F) >= 0x40) continue;
        set_blocks(sa1_read_map, bank, 0x6000, 0x7FFF, code);
        set_blocks(sa1_write_map, bank, 0x6000, 0x7FFF, code);
    }
}

void sa1_map_rom_quarter(uint32_t quarter, uint8_t value) {
    // Bits 0-2 pick a megabyte; the higher bits are ignored.
    const uint32_t unit = (value & 7u) * 0x100000;
    for (uint32_t k = 0; k < 16; ++k) {
        BlockEntry entry = rom_entry(unit + k * 0x10000, 0);
        // Both processors' read maps change together, and the write maps are left alone.
        set_blocks(memory.read_map, 0xC0 + 16 * quarter + k, 0x0000, 0xFFFF, entry);
        set_blocks(sa1_read_map, 0xC0 + 16 * quarter + k, 0x0000, 0xFFFF, entry);
    }
    static constexpr uint32_t LOROM_FIRST_BANK[4] = {0x00, 0x20, 0x80, 0xA0};
    for (uint32_t k = 0; k < 32; ++k) {
        // Here each bank shows 32 KB in its upper half. With quarter 1 and value 1, $22:8000 reads
        // offset 0x110000, the same byte as $D1:0000.
        BlockEntry entry = rom_entry(unit + k * 0x8000, 0x8000);
        set_blocks(memory.read_map, LOROM_FIRST_BANK[quarter] + k, 0x8000, 0xFFFF, entry);
        set_blocks(sa1_read_map, LOROM_FIRST_BANK[quarter] + k, 0x8000, 0xFFFF, entry);
    }
}
