// Choice of the routine that receives DMA bytes for one B register, and the
// send loops: the memory data ports are reached directly, without the page's
// dispatch, a transfer into video RAM alone runs as one tight loop, and one
// into CGRAM goes to the port in blocks.
#include "core/dma_b_bus.h"
#include "core/memory_map.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"

namespace {

// The direct video-RAM path writes the memory only; the register-file byte
// of the port keeps what the processor last wrote there.
void write_vram_low_direct(uint8_t value, uint16_t address) {
    const uint8_t kept = register_file[address];
    write_vram_data_low(value, address);
    register_file[address] = kept;
}

void write_vram_high_direct(uint8_t value, uint16_t address) {
    const uint8_t kept = register_file[address];
    write_vram_data_high(value, address);
    register_file[address] = kept;
}

bool is_vram_data_port(uint16_t address) { return address == 0x2118 || address == 0x2119; }

// Low and high bytes in turn (modes 1, 5) with the address stepping after the
// high byte and no remapping: one word at a time, whose two bytes share their
// tile status bytes.
bool send_words_to_vram(const uint16_t (&regs)[4], const DmaSource& source, uint16_t offset, int step,
                        uint32_t count) {
    uint8_t* const* status = ppu_render.tile_cache.status;
    static_assert(TILE_CACHE_DEPTHS == 3, "three status depths");
    if (regs[0] != 0x2118 || regs[1] != 0x2119 || !ppu.vram_increment_high || ppu.vram_remap_count || !status[0] ||
        !status[1] || !status[2])
        return false;
    const uint8_t* from = nullptr;
    if (dma_source_run(source, offset, step, count, from) != count) return false;
    uint8_t* const vram = memory.vram;
    uint8_t* const status_2bpp = status[0];
    uint8_t* const status_4bpp = status[1];
    uint8_t* const status_8bpp = status[2];
    const uint16_t increment = ppu.vram_increment;
    uint16_t word = ppu.vram_address;
    int32_t read = 0;
    for (uint32_t i = 1; i < count; i += 2) {
        const uint32_t at = (static_cast<uint32_t>(word) * 2) & 0xFFFF;
        vram[at] = from[read];
        vram[at + 1] = from[read + step];
        read += 2 * step;
        status_2bpp[at >> 4] = status_4bpp[at >> 5] = status_8bpp[at >> 6] = 0;
        word = static_cast<uint16_t>(word + increment);
    }
    if (count & 1) {
        // A last low byte alone does not step the address.
        const uint32_t at = (static_cast<uint32_t>(word) * 2) & 0xFFFF;
        vram[at] = from[read];
        status_2bpp[at >> 4] = status_4bpp[at >> 5] = status_8bpp[at >> 6] = 0;
    }
    ppu.vram_address = word;
    return true;
}

// The direct video-RAM path of every byte, with the address state held in
// locals: nothing else can write the VRAM registers while the bytes go out.
void send_to_vram(const uint16_t (&regs)[4], const DmaSource& source, uint16_t offset, int step, uint32_t count) {
    ppu_render.vram_read_fresh = 1;
    if (send_words_to_vram(regs, source, offset, step, count)) return;
    const bool remapped = ppu.vram_remap_count != 0;
    const uint32_t step_on_high = ppu.vram_increment_high ? 1 : 0;
    const uint16_t increment = ppu.vram_increment;
    uint16_t word = ppu.vram_address;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t high = regs[i & 3] & 1;
        const uint32_t target = remapped ? remap_vram_address(word) : word;
        const uint32_t byte_address = (target * 2 + high) & 0xFFFF;
        memory.vram[byte_address] = dma_source_byte(source, offset);
        mark_vram_tiles_stale(byte_address);
        if (high == step_on_high) word = static_cast<uint16_t>(word + increment);
        offset = static_cast<uint16_t>(offset + step);
    }
    ppu.vram_address = word;
}

// How many bytes from offset on (outside the source's buffer), at most count,
// stay in offset's 256-byte page and outside the buffer.
uint32_t open_bus_stretch(const DmaSource& source, uint16_t offset, int step, uint32_t count) {
    const uint32_t first = offset;
    if (step > 0) {
        uint32_t last = first | 0xFF;
        if (last - first >= count) last = first + count - 1;
        if (source.origin > first && source.origin <= last) last = source.origin - 1;
        return last - first + 1;
    }
    uint32_t last = first & ~0xFFu;
    if (first - last >= count) last = first - (count - 1);
    const uint32_t buffer_end = source.origin + source.size - 1;
    if (source.size && buffer_end < first && buffer_end >= last) last = buffer_end + 1;
    return first - last + 1;
}

// A moving source into one register that ignores its own byte: only the
// bytes that differ from the register-file byte reach the handler. The bytes
// are read straight from the buffer, run by run.
void send_to_one_register(const BBusTarget& target, const DmaSource& source, uint16_t offset, int step,
                          uint32_t count) {
    while (count) {
        const uint8_t* from = nullptr;
        const uint32_t run = dma_source_run(source, offset, step, count, from);
        if (run) {
            int32_t read = 0;
            for (uint32_t i = 0; i < run; ++i, read += step) {
                const uint8_t value = from[read];
                if (register_file[target.address] != value) target.write(value, target.address);
            }
            offset = static_cast<uint16_t>(offset + run * static_cast<uint32_t>(step));
            count -= run;
            continue;
        }
        // Outside the buffer every byte of a 256-byte page reads the same
        // (open bus), so after the first the rest of the page changes nothing.
        const uint8_t value = dma_source_byte(source, offset);
        if (register_file[target.address] != value) target.write(value, target.address);
        const uint32_t skipped = open_bus_stretch(source, offset, step, count);
        offset = static_cast<uint16_t>(offset + skipped * static_cast<uint32_t>(step));
        count -= skipped;
    }
}

// Whether writing the port's register-file byte could change the source.
bool source_holds_register(const DmaSource& source, uint16_t address) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(register_file + address);
    const uintptr_t start = reinterpret_cast<uintptr_t>(source.buffer);
    return at >= start && at - start < source.size;
}

// A transfer into CGRAM, handed to the port in blocks gathered from the source.
void send_to_cgram(const DmaSource& source, uint16_t offset, int step, uint32_t count) {
    uint8_t block[256];
    while (count) {
        const uint32_t n = count < sizeof block ? count : static_cast<uint32_t>(sizeof block);
        for (uint32_t i = 0; i < n; ++i) {
            block[i] = dma_source_byte(source, offset);
            offset = static_cast<uint16_t>(offset + step);
        }
        write_cgram_bytes(block, n);
        count -= n;
    }
}

}  // namespace

bool dma_uses_direct_ports(uint8_t mode, uint8_t b_address) {
    switch (mode & 7) {
    case 0:
    case 2:
    case 6: return true;
    case 1:
    case 5: return b_address == 0x18;
    default: return false;
    }
}

BBusTarget b_bus_target(uint16_t address, bool direct) {
    if (direct) {
        if (address == 0x2118) return {write_vram_low_direct, address, 0};
        if (address == 0x2119) return {write_vram_high_direct, address, 0};
    }
    return {ppu_port_write_handler(address), address, ppu_port_ignores_same_byte(address) ? uint8_t(1) : uint8_t(0)};
}

void send_to_b_bus(const uint16_t (&regs)[4], bool direct, const DmaSource& source, uint16_t offset, int step,
                   uint32_t count) {
    if (direct && is_vram_data_port(regs[0]) && is_vram_data_port(regs[1]) && is_vram_data_port(regs[2]) &&
        is_vram_data_port(regs[3])) {
        send_to_vram(regs, source, offset, step, count);
        return;
    }
    const bool one_register = regs[0] == regs[1] && regs[0] == regs[2] && regs[0] == regs[3];
    if (direct && one_register && regs[0] == 0x2122 && !source_holds_register(source, 0x2122)) {
        send_to_cgram(source, offset, step, count);
        return;
    }
    BBusTarget targets[4];
    for (int i = 0; i < 4; ++i) targets[i] = b_bus_target(regs[i], direct);
    if (step && one_register && targets[0].same_byte_is_noop) {
        send_to_one_register(targets[0], source, offset, step, count);
        return;
    }
    uint32_t quiet = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const BBusTarget& target = targets[i & 3];
        const uint8_t value = dma_source_byte(source, offset);
        offset = static_cast<uint16_t>(offset + step);
        if (target.same_byte_is_noop && register_file[target.address] == value) {
            // From a fixed source, four such bytes in a row pass the whole
            // pattern without changing anything, the source byte included, so
            // every later byte repeats them and may be left out.
            if (step == 0 && ++quiet == 4) break;
            continue;
        }
        quiet = 0;
        target.write(value, target.address);
    }
}
