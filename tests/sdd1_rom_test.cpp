// A LoROM S-DD1 test ROM: two compressed streams sent by DMA from bank $C0 to
// video RAM with $4801 set, the second after $4804 has remapped the bank,
// read back through $2139/$213A into work RAM.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <vector>
#include "coproc/sdd1/sdd1.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> decoded(const std::vector<uint8_t>& image, uint32_t offset) {
    std::vector<uint8_t> out(64);
    sdd1_decompress(out.data(), image.data() + offset, static_cast<uint32_t>(image.size() - offset), 64);
    return out;
}

TEST(Sdd1Rom, DmaFillsVideoRamWithDecodedBytes) {
    const std::string rom = test_rom_path("sdd1_dma.sfc");
    const std::vector<uint8_t> image = file_bytes(rom);
    ASSERT_EQ(image.size(), 0x200000u);
    const RunResult run = run_rom(rom, 3);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.ram[0x1082], 0xA5) << "the program ran to its end";

    // Two planes of all-one bits, traced by hand: C5 C5 first.
    EXPECT_EQ(run.ram[0x1000], 0xC5);
    EXPECT_EQ(run.ram[0x1001], 0xC5);
    const std::vector<uint8_t> first(run.ram.begin() + 0x1000, run.ram.begin() + 0x1040);
    EXPECT_EQ(first, decoded(image, 0x8000));
    // After $4804 = 1 the same address reads megabyte 1.
    const std::vector<uint8_t> second(run.ram.begin() + 0x1040, run.ram.begin() + 0x1080);
    EXPECT_EQ(second, decoded(image, 0x108000));
    EXPECT_NE(first, second);
    EXPECT_EQ(run.ram[0x1080], image[0x108000]) << "the processor sees the remapped bank too";
    EXPECT_EQ(run.ram[0x1081], 0) << "the transfer cleared the enable";
}

}  // namespace
