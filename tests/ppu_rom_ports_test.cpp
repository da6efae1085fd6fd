// The picture unit's ports driven by a program on the main processor: the
// bus reaches them through the $2000-$3FFF page and the results land in RAM.
#include <gtest/gtest.h>
#include "support/rom_runner.h"
#include "support/test_paths.h"

namespace {

TEST(PpuRomPorts, PortSequencesThroughTheMainProcessor) {
    RunnerOptions options = test_run_options();
    RunResult run = run_rom(test_rom_path("ppu_ports.sfc"), 2, options);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.ram.size(), 0x20000u);
    ASSERT_EQ(run.ram[0x01FF], 0xA5) << "the program did not finish";
    const struct {
        uint32_t address;
        uint8_t value;
        const char* what;
    } results[] = {
        {0x0100, 0x5A, "VRAM fresh low"},  {0x0101, 0xA5, "VRAM fresh high"}, {0x0102, 0x5A, "VRAM behind low"},
        {0x0103, 0xA5, "VRAM behind high"}, {0x0104, 0xB6, "VRAM next word"}, {0x0105, 0x11, "work-RAM port"},
        {0x0106, 0x22, "work-RAM port step"}, {0x0107, 0x00, "product low"},  {0x0108, 0xFE, "product middle"},
        {0x0109, 0xFF, "product high"},     {0x010A, 0x34, "CGRAM low"},      {0x010B, 0x12, "CGRAM high"},
        {0x010C, 0xAB, "OAM low"},          {0x010D, 0xCD, "OAM high"},       {0x010E, 0x01, "sound handshake"},
    };
    for (const auto& r : results) EXPECT_EQ(run.ram[r.address], r.value) << r.what;
}

}  // namespace
