// The S-DD1 on a loaded cartridge: the reset of its registers, the bank map
// with megabytes past the image, decompressing DMA sources near the image's
// end and across a bank end, the pack key's bank register, and a LoROM image
// with packs followed by a HiROM one.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "coproc/coproc.h"
#include "core/core_settings.h"
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"
#include "tests/support/cart_images.h"
#include "tests/support/cart_loading.h"
#include "tests/support/port_fixture.h"

namespace {

constexpr uint32_t IMAGE_SIZE = 0x600000;

class Sdd1Cart : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_core_for_cartridge_tests();
        rom_dir[0] = 0;
    }

    void load(bool hirom, uint32_t size = IMAGE_SIZE) {
        HeaderFields fields = cart_header(size, hirom, hirom ? 0x21 : 0x20, 0x43, "SDD1 TEST CART");
        fields.sram_size_code = 0;
        ASSERT_EQ(load_image_file(make_cart_image(fields)).result, 1);
        ASSERT_EQ(settings.has_sdd1, 1);
    }

    // A general DMA of count bytes (0 = 65536) from source into work RAM from
    // $7E:0000 on, through the work-RAM port, with the events held off.
    static void dma_to_work_ram(uint32_t source, uint16_t count, bool compressed) {
        cpu.cpu_cycles = 0;
        cpu.next_event_cycle = INT32_MAX;
        ppu_render.render_this_frame = 0;
        for (uint16_t port = 0x2181; port <= 0x2183; ++port) write_ppu_port(0, port);
        if (compressed) write_cpu_port(0x01, 0x4801);
        program_channel(0, {0x08, 0x80, source, count, 0});
        write_cpu_port(0x01, 0x420B);
    }

    static std::vector<uint8_t> decoded(const uint8_t* in, uint32_t in_size, uint32_t length) {
        std::vector<uint8_t> out(length ? length : 0x10000);
        sdd1_decompress(out.data(), in, in_size, length);
        return out;
    }

    ScratchFolder folder;
};

TEST_F(Sdd1Cart, ResetClearsTheRegistersAndMapsTheQuarters) {
    load(false);
    for (uint16_t a = 0x4800; a < 0x4804; ++a) EXPECT_EQ(register_file[a], 0) << std::hex << a;
    for (int q = 0; q < 4; ++q) EXPECT_EQ(register_file[0x4804 + q], q);
    EXPECT_EQ(read_target(0xC00000), memory.rom);
    EXPECT_EQ(read_target(0xD00000), memory.rom + 0x100000);
    EXPECT_EQ(read_target(0xF00000), memory.rom + 0x300000);
    EXPECT_EQ(read_target(0xCF8123), memory.rom + 0x0F8123);

    // The first fixed-source DMA after the reset reads the plain byte.
    dma_to_work_ram(0xC00010, 4, false);
    EXPECT_EQ(memory.ram[3], memory.rom[0x10]);
}

TEST_F(Sdd1Cart, BankRegistersRemapAndWrapAroundTheImage) {
    load(false);
    struct Case {
        uint8_t value;
        uint32_t offset;  // image offset of $D0:0000
    };
    const Case cases[] = {{5, 0x500000}, {6, 0x000000}, {7, 0x100000}, {0x0D, 0x500000}, {1, 0x100000}};
    for (const Case& c : cases) {
        write_cpu_port(c.value, 0x4805);
        EXPECT_EQ(read_target(0xD00000), memory.rom + c.offset) << int(c.value);
        EXPECT_EQ(read_target(0xDFFFFF), memory.rom + c.offset + 0xFFFFF) << int(c.value);
        EXPECT_EQ(register_file[0x4805], c.value) << "the byte is stored";
    }
    // A smaller image: every megabyte wraps inside it.
    load(false, 0x300000);
    write_cpu_port(7, 0x4807);
    EXPECT_EQ(read_target(0xF00000), memory.rom + 0x100000);
    EXPECT_EQ(read_target(0xFFFFFF), memory.rom + 0x1FFFFF);
}

TEST_F(Sdd1Cart, DecompressedSourceEndingAtTheImageEnd) {
    load(false);
    // The last 16 bytes of the image, then bytes that are not part of it.
    for (uint32_t i = 0; i < 16; ++i) memory.rom[IMAGE_SIZE - 16 + i] = static_cast<uint8_t>(0x4B + i * 91);
    std::memset(memory.rom + IMAGE_SIZE, 0xFF, 0x200);
    write_cpu_port(5, 0x4807);  // $FF:0000 = image offset 0x5F0000
    dma_to_work_ram(0xFFFFF0, 0, true);
    const std::vector<uint8_t> expected = decoded(memory.rom + IMAGE_SIZE - 16, 16, 0);
    EXPECT_EQ(0, std::memcmp(memory.ram, expected.data(), 0x10000));
    EXPECT_EQ(register_file[0x4801], 0);
}

TEST_F(Sdd1Cart, DecompressedSourceAcrossABankEnd) {
    load(false);
    // The stream starts 8 bytes before the end of $C0 and goes on in $C1,
    // which the bank map shows as the next 64 KB of the image.
    for (uint32_t i = 0; i < 0x40; ++i) memory.rom[0xFFF8 + i] = static_cast<uint8_t>(0x17 + i * 53);
    dma_to_work_ram(0xC0FFF8, 0x800, true);
    const std::vector<uint8_t> expected = decoded(memory.rom + 0xFFF8, IMAGE_SIZE - 0xFFF8, 0x800);
    EXPECT_EQ(0, std::memcmp(memory.ram, expected.data(), 0x800));
}

TEST_F(Sdd1Cart, PackKeyTakesTheMegabyteAsTheMapDoes) {
    load(false);
    settings.sdd1_builtin_decoder = 0;
    std::vector<uint8_t> index = {0x42, 0x23, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0};  // key 0x012342 -> offset 1
    std::vector<uint8_t> data = {0x00, 0xD1, 0xD2, 0xD3};
    memory.sdd1_pack_index = index.data();
    memory.sdd1_pack_count = 1;
    memory.sdd1_pack_data = data.data();
    memory.sdd1_pack_data_size = static_cast<uint32_t>(data.size());
    write_cpu_port(0x0A, 0x4804);  // megabyte 2, as the map takes it
    dma_to_work_ram(0xC01234, 3, true);
    EXPECT_EQ(memory.ram[0], 0xD1);
    EXPECT_EQ(memory.ram[2], 0xD3);
    memory.sdd1_pack_index = nullptr;
    memory.sdd1_pack_data = nullptr;
    memory.sdd1_pack_count = 0;
}

void write_bytes_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Packs beside a LoROM image, then a HiROM image that loads none: the count
// of the freed pack is gone and the HiROM image decodes by itself.
TEST_F(Sdd1Cart, HiromImageAfterALoromImageWithPacks) {
    ASSERT_EQ(mkdir("sfa2sdd1", 0777), 0);
    std::vector<uint8_t> index;
    for (uint32_t key = 0; key < 64; ++key)
        for (int i = 0; i < 12; ++i) index.push_back(i < 4 ? static_cast<uint8_t>((key * 16) >> (8 * i)) : 0);
    write_bytes_file("sfa2sdd1/sdd1gfx.idx", index);
    write_bytes_file("sfa2sdd1/sdd1gfx.dat", std::vector<uint8_t>(256, 0x77));
    std::strcpy(rom_dir, ".");
    load(false, 0x100000);
    ASSERT_EQ(settings.sdd1_builtin_decoder, 0);
    ASSERT_EQ(memory.sdd1_pack_count, 64u);

    load(true, 0x100000);
    EXPECT_EQ(memory.sdd1_pack_index, nullptr);
    EXPECT_EQ(memory.sdd1_pack_count, 0u);
    EXPECT_EQ(settings.sdd1_builtin_decoder, 1);
    for (uint32_t i = 0; i < 8; ++i) memory.rom[0x100 + i] = 0x0F;
    dma_to_work_ram(0xC00100, 2, true);
    EXPECT_EQ(memory.ram[0], decoded(memory.rom + 0x100, 0x100000 - 0x100, 2)[0]);
    // A few frames of the image's own bytes run without harm.
    cpu.next_event_cycle = static_cast<int32_t>(settings.hblank_start);
    for (int frame = 0; frame < 3; ++frame) run_frame();
}

// Pack files that are listed but cannot be read: the built-in decoder
// stands in and the loading screen says so.
TEST_F(Sdd1Cart, UnreadablePackFallsBackToTheDecoder) {
    ASSERT_EQ(mkdir("sfa2sdd1", 0777), 0);
    ASSERT_EQ(mkdir("sfa2sdd1/sdd1gfx.dat", 0777), 0);  // a folder where the data should be
    write_bytes_file("sfa2sdd1/sdd1gfx.idx", std::vector<uint8_t>(24, 0));
    std::strcpy(rom_dir, ".");
    HeaderFields fields = cart_header(0x100000, false, 0x20, 0x43, "SDD1 TEST CART");
    const LoadOutcome outcome = load_image_file(make_cart_image(fields));
    ASSERT_EQ(outcome.result, 1);
    EXPECT_EQ(settings.sdd1_builtin_decoder, 1);
    EXPECT_EQ(memory.sdd1_pack_index, nullptr);
    EXPECT_EQ(memory.sdd1_pack_data, nullptr);
    EXPECT_EQ(memory.sdd1_pack_count, 0u);
    EXPECT_NE(outcome.output.find("Decompressed data pack unreadable!"), std::string::npos) << outcome.output;
}

}  // namespace
