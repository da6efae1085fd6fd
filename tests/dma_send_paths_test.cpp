// General A-to-B transfers against the byte-by-byte model of the B bus: each
// byte read from the source and handed to the register's handler in turn (the
// direct video-RAM path keeping the data ports' register-file bytes). The
// transfer resolves its handlers once, leaves out unchanged bytes of the
// registers that ignore them, stops a fixed source once its bytes only repeat,
// and sends a video-RAM-only pattern through one loop; in every case the
// machine must end exactly as the model leaves it, queued records included.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/dma_b_bus.h"
#include "core/dma_source.h"
#include "core/memory_map.h"
#include "frontend/options.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"
#include "picture/ppu_state.h"
#include "tests/support/port_fixture.h"

namespace {

constexpr uint8_t FIXED = 0x08;
constexpr uint8_t DOWN = 0x10;

struct SendCase {
    const char* name;
    uint8_t control;  // $43x0: mode | FIXED | DOWN
    uint8_t b_address;
    uint32_t source;  // bank << 16 | address
    uint32_t count;   // 1-65536
    uint8_t vmain = 0x80;  // $2115: step after the high byte by 1, no remapping
};

const SendCase CASES[] = {
    // The pair of registers an unused channel's reset state reaches: a plain
    // store and INIDISP, 65536 bytes from one ROM byte.
    {"reset channel, $21FF and INIDISP", 0x07 | FIXED, 0xFF, 0xFFFFFF, 0x10000},
    {"fixed byte into INIDISP", 0x00 | FIXED, 0x00, 0xC01234, 0x101},
    {"fixed byte, one byte", 0x00 | FIXED, 0x00, 0xC01234, 1},
    {"fixed byte, three bytes", 0x07 | FIXED, 0xFF, 0xC01234, 3},
    {"fixed byte into four drawing registers", 0x04 | FIXED, 0x2C, 0xC00077, 0x203},
    {"fixed byte into four drawing registers, three unchanged", 0x04 | FIXED, 0x2B, 0xC00077, 0x203},
    {"fixed byte into the windows and colour maths", 0x04 | FIXED, 0x2E, 0xC00500, 0x41},
    {"fixed byte into the fixed colour", 0x01 | FIXED, 0x31, 0xC00123, 9},
    {"fixed byte into SETINI and the read-only ports", 0x04 | FIXED, 0x33, 0xC00999, 17},
    {"fixed byte into scroll registers", 0x03 | FIXED, 0x0D, 0xC00042, 11},
    {"fixed byte into the sound ports", 0x04 | FIXED, 0x40, 0xC00042, 13},
    {"fixed byte into OAM", 0x00 | FIXED, 0x04, 0xC00042, 7},
    {"fixed byte into CGRAM", 0x02 | FIXED, 0x22, 0xC00042, 7},
    {"fixed byte into the work-RAM port", 0x00 | FIXED, 0x80, 0xC00042, 5},
    {"fixed byte into the work-RAM address", 0x04 | FIXED, 0x80, 0xC00042, 9},
    {"fixed byte into video RAM, pair", 0x01 | FIXED, 0x18, 0xC00042, 9},
    {"fixed byte into video RAM, doubled", 0x03 | FIXED, 0x18, 0xC00042, 9},
    {"fixed source in the picture page", 0x03 | FIXED, 0xFE, 0x0021FF, 0x21},
    // The work-RAM port writes where the fixed source reads.
    {"fixed source behind the work-RAM port", 0x01 | FIXED, 0x7F, 0x7E0000, 7},
    {"changing bytes into INIDISP", 0x00, 0x00, 0xC01000, 0x300},
    {"changing bytes into INIDISP, odd count", 0x00 | DOWN, 0x00, 0xC01000, 0x3FF},
    // Sources that wrap at 16 bits or run out of their buffer, up and down.
    {"changing bytes into INIDISP across the wrap", 0x00, 0x00, 0xC0FF00, 0x201},
    {"changing bytes into INIDISP out of the ROM", 0x00, 0x00, 0x00FF00, 0x201},
    {"changing bytes into INIDISP down out of the ROM", 0x00 | DOWN, 0x00, 0x008010, 0x41},
    {"changing bytes into INIDISP out of the ROM and back", 0x00, 0x00, 0x00FF00, 0x8201},
    {"changing bytes into INIDISP down out of the ROM and back", 0x00 | DOWN, 0x00, 0x008010, 0x8101},
    {"changing bytes into INIDISP, a whole bank from the ROM", 0x00, 0x00, 0x008AC8, 0x10000},
    {"changing bytes into INIDISP down across the wrap", 0x00 | DOWN, 0x00, 0xC10010, 0x41},
    {"changing bytes into INIDISP down across the wrap in work RAM", 0x00 | DOWN, 0x00, 0x7F0010, 0x41},
    {"changing bytes into INIDISP across the wrap in work RAM", 0x00, 0x00, 0x7EFFF0, 0x41},
    {"changing bytes into four drawing registers", 0x04, 0x05, 0xC02000, 0x101},
    {"changing bytes, pattern wrapping past $21FF", 0x04, 0xFE, 0xC02000, 0x81},
    {"changing bytes into the fixed colour", 0x00, 0x32, 0xC03000, 0x40},
    {"changing bytes into video RAM, pair", 0x01, 0x18, 0xC04000, 0x801},
    {"changing bytes into video RAM, pair, down", 0x01 | DOWN, 0x18, 0xC04000, 0x100},
    {"all of video RAM, pair", 0x01, 0x18, 0xC00000, 0x10000},
    {"video RAM pair, stepping by 32", 0x01, 0x18, 0xC04000, 0x81, 0x81},
    {"video RAM pair, stepping after the low byte", 0x01, 0x18, 0xC04000, 0x81, 0x00},
    {"video RAM pair, remapped", 0x01, 0x18, 0xC04000, 0x201, 0x84},
    {"video RAM pair, source running past its bank", 0x01, 0x18, 0xC0FFF0, 0x21},
    {"changing bytes into video RAM, high only", 0x00 | DOWN, 0x19, 0xC04000, 0x81},
    {"changing bytes into video RAM, low only", 0x06, 0x18, 0xC04000, 3},
    {"changing bytes into video RAM, doubled", 0x07, 0x18, 0xC04000, 0x83},
    {"changing bytes into video RAM and its port above", 0x04, 0x17, 0xC04000, 0x41},
    {"changing bytes into OAM and CGRAM", 0x01, 0x21, 0xC05000, 0x201},
    {"all of the page", 0x04, 0x00, 0xC06000, 0x10000},
};

// The machine state a transfer into the B bus can touch.
struct Snapshot {
    std::vector<uint8_t> register_file_bytes, vram, ram, ppu_bytes, render_bytes, ppu_render_bytes, tile_status;
    std::vector<uint8_t> queue_lines, queue_kinds;
    std::vector<uint32_t> queue_values;
    int32_t cycles;
};

template <typename T>
std::vector<uint8_t> bytes_of(const T& record) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

Snapshot take_snapshot() {
    Snapshot s;
    s.register_file_bytes.assign(register_file, register_file + IO_REGISTER_SIZE);
    s.vram.assign(memory.vram, memory.vram + 0x10000);
    s.ram.assign(memory.ram, memory.ram + WORK_RAM_SIZE);
    s.ppu_bytes = bytes_of(ppu);
    s.render_bytes = bytes_of(render_state);
    s.ppu_render_bytes = bytes_of(ppu_render);
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth) {
        const uint8_t* status = ppu_render.tile_cache.status[depth];
        s.tile_status.insert(s.tile_status.end(), status, status + TILE_STATUS_BYTES[depth]);
    }
    for (uint32_t i = 0; i < ppu_write_queue.count; ++i) {
        s.queue_lines.push_back(ppu_write_queue.records[i].line);
        s.queue_kinds.push_back(ppu_write_queue.records[i].kind);
        s.queue_values.push_back(ppu_write_queue.records[i].value);
    }
    s.cycles = cpu.cpu_cycles;
    return s;
}

// The first byte where two images differ, or -1.
template <typename T>
long first_difference(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return -1;
}

void expect_same(const Snapshot& got, const Snapshot& want, const std::string& what) {
    EXPECT_EQ(first_difference(got.register_file_bytes, want.register_file_bytes), -1) << what << ": register file";
    EXPECT_EQ(first_difference(got.vram, want.vram), -1) << what << ": video RAM";
    EXPECT_EQ(first_difference(got.ram, want.ram), -1) << what << ": work RAM";
    EXPECT_EQ(first_difference(got.ppu_bytes, want.ppu_bytes), -1) << what << ": picture state";
    EXPECT_EQ(first_difference(got.render_bytes, want.render_bytes), -1) << what << ": render state";
    EXPECT_EQ(first_difference(got.ppu_render_bytes, want.ppu_render_bytes), -1) << what << ": renderer state";
    EXPECT_EQ(first_difference(got.tile_status, want.tile_status), -1) << what << ": tile status";
    EXPECT_EQ(got.queue_kinds.size(), want.queue_kinds.size()) << what << ": queued records";
    EXPECT_EQ(first_difference(got.queue_kinds, want.queue_kinds), -1) << what << ": queued kinds";
    EXPECT_EQ(first_difference(got.queue_values, want.queue_values), -1) << what << ": queued values";
    EXPECT_EQ(first_difference(got.queue_lines, want.queue_lines), -1) << what << ": queued lines";
    EXPECT_EQ(got.cycles, want.cycles) << what << ": cycles";
}

// A machine where some registers already hold bytes the transfers send, so
// that unchanged and changed bytes mix.
void set_up(bool queued, uint8_t vmain = 0x80) {
    set_up_flat_console();
    menu_options.delayed_raster_fx = queued ? 1 : 0;
    ppu_write_queue.count = 0;
    const uint8_t* rom = memory.rom;
    // Two or three registers of a pattern already hold the fixed byte, the next not.
    register_file[0x21FF] = rom[0x3FFFFF];
    register_file[0x2100] = static_cast<uint8_t>(~rom[0x3FFFFF]);
    register_file[0x212B] = register_file[0x212C] = register_file[0x212D] = rom[0x0077];
    register_file[0x2105] = rom[0x2000];
    register_file[0x21FE] = 0x22;
    for (uint32_t i = 0; i < WORK_RAM_SIZE; ++i) memory.ram[i] = static_cast<uint8_t>((i * 13) ^ (i >> 9));
    // Every tile converted, so that each status byte a write clears shows.
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth)
        std::memset(ppu_render.tile_cache.status[depth], 1, TILE_STATUS_BYTES[depth]);
    write_ppu_port(vmain, 0x2115);
    write_ppu_port(0x34, 0x2116);
    write_ppu_port(0x12, 0x2117);
    write_ppu_port(0x00, 0x2181);
    write_ppu_port(0x00, 0x2182);
    write_ppu_port(0x00, 0x2183);
}

int step_of(const SendCase& c) { return (c.control & FIXED) ? 0 : ((c.control & DOWN) ? -1 : 1); }

void byte_by_byte(const SendCase& c, DmaSource source) {
    DmaChannel ch{};
    ch.transfer_mode = c.control & 7;
    ch.b_address = c.b_address;
    const bool direct = dma_uses_direct_ports(ch.transfer_mode, ch.b_address);
    const int step = step_of(c);
    uint16_t offset = c.source & 0xFFFF;
    for (uint32_t i = 0; i < c.count; ++i) {
        const uint16_t reg = dma_b_register(ch, i);
        const uint8_t value = dma_source_byte(source, offset);
        const bool keeps_port = direct && (reg == 0x2118 || reg == 0x2119);
        const uint8_t kept = register_file[reg];
        write_ppu_port(value, reg);
        if (keeps_port) register_file[reg] = kept;
        offset = static_cast<uint16_t>(offset + step);
    }
}

void byte_by_byte(const SendCase& c) {
    DmaSource source;
    if (!resolve_dma_source(source, static_cast<uint8_t>(c.source >> 16), c.source & 0xFFFF)) source = dma_rom_source();
    cpu.cpu_cycles += static_cast<int32_t>((c.count + 1) * 8);
    byte_by_byte(c, source);
}

void transfer(const SendCase& c) {
    program_channel(2, {c.control, c.b_address, c.source, static_cast<uint16_t>(c.count & 0xFFFF), 0});
    write_cpu_port(0x04, 0x420B);
}

// The DMA channel's own registers differ between the two runs on purpose.
void forget_channel_registers(Snapshot& s) {
    for (uint32_t r = 0x4300; r < 0x4380; ++r) s.register_file_bytes[r] = 0;
    s.register_file_bytes[0x420B] = 0;
}

}  // namespace

class DmaSendPaths : public ::testing::TestWithParam<bool> {};

TEST_P(DmaSendPaths, TransferEndsAsTheByteByByteModel) {
    const bool queued = GetParam();
    for (const SendCase& c : CASES) {
        const std::string what = std::string(c.name) + (queued ? " (queued)" : " (direct)");
        set_up(queued, c.vmain);
        byte_by_byte(c);
        Snapshot want = take_snapshot();
        set_up(queued, c.vmain);
        transfer(c);
        Snapshot got = take_snapshot();
        forget_channel_registers(want);
        forget_channel_registers(got);
        expect_same(got, want, what);
    }
}

// A buffer whose ends lie inside a 256-byte page of offsets, reached across
// the 16-bit wrap from the open bus around it.
TEST_P(DmaSendPaths, OpenBusAroundAnUnalignedBufferEndsAsTheModel) {
    const bool queued = GetParam();
    static uint8_t bytes[0x100];
    for (uint32_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 5 + 3);
    const DmaSource source{bytes, sizeof bytes, 0x1234};
    const SendCase cases[] = {
        {"up from the buffer, round the wrap and into it", 0x00, 0x00, 0x1300, 0x10000},
        {"up from open bus into the buffer", 0x00, 0x00, 0x1200, 0x100},
        {"down from the buffer, round the wrap and into it", 0x00 | DOWN, 0x00, 0x1240, 0x10000},
        {"up into a plain store", 0x00, 0xFF, 0x1200, 0x300},
    };
    for (const SendCase& c : cases) {
        const std::string what = std::string(c.name) + (queued ? " (queued)" : " (direct)");
        const uint16_t reg = static_cast<uint16_t>(0x2100 | c.b_address);
        const uint16_t pattern[4] = {reg, reg, reg, reg};
        set_up(queued);
        byte_by_byte(c, source);
        const Snapshot want = take_snapshot();
        set_up(queued);
        send_to_b_bus(pattern, true, source, c.source & 0xFFFF, step_of(c), c.count);
        expect_same(take_snapshot(), want, what);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDrawingModes, DmaSendPaths, ::testing::Bool());

// The registers whose handlers are left out on an unchanged byte must really
// do nothing then, in both tables, whatever the machine holds.
TEST(DmaSendPathsPorts, RegistersThatIgnoreTheirOwnByteChangeNothing) {
    for (bool queued : {false, true}) {
        set_up(queued);
        for (uint32_t address = 0x2100; address <= 0x21FF; ++address) {
            if (!ppu_port_ignores_same_byte(static_cast<uint16_t>(address))) continue;
            for (uint8_t value : {0x00, 0x0F, 0x80, 0xE5, 0xFF}) {
                register_file[address] = value;
                const Snapshot before = take_snapshot();
                ppu_port_write_handler(static_cast<uint16_t>(address))(value, static_cast<uint16_t>(address));
                expect_same(take_snapshot(), before,
                            "port " + std::to_string(address) + (queued ? " queued" : " direct"));
            }
        }
    }
}

// Resolving once reaches the handler that the page's dispatch reaches.
TEST(DmaSendPathsPorts, ResolvedHandlerIsTheDispatchedOne) {
    for (bool queued : {false, true}) {
        menu_options.delayed_raster_fx = queued ? 1 : 0;
        const auto& table = queued ? ppu_write_table_queued : ppu_write_table_direct;
        for (uint32_t address = 0x2100; address <= 0x2183; ++address)
            EXPECT_EQ(ppu_port_write_handler(static_cast<uint16_t>(address)), table[address - 0x2100]) << address;
        for (uint32_t address = 0x2184; address <= 0x21FF; ++address)
            EXPECT_EQ(ppu_port_write_handler(static_cast<uint16_t>(address)), &store_register) << address;
    }
}
