// Save states across processes: a state saved after N frames and loaded by a
// fresh kestrel-run gives, M frames later, the same picture, sound and work
// RAM as the run that saved it and went on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/support/runner_cli.h"
#include "tests/support/test_paths.h"

namespace {

using Cli = RunnerOutcome;

Cli run_cli(const std::string& args) { return run_runner(args); }

std::string checksums(const std::string& output) {
    const size_t at = output.find("picture_crc32=");
    if (at == std::string::npos) return "none";
    return output.substr(at, output.find(" seconds=") - at);
}

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct RoundTrip {
    std::string rom;  // under the assembled ROMs, or "public:" + path under the shared folder
    int save_at;
    int after;
    const char* options;
};

void check_round_trip(const RoundTrip& c, const std::string& rom, const std::string& tag) {
    const std::string state = "roundtrip_" + tag + ".st", ram_a = "roundtrip_" + tag + "_a.ram",
                      ram_b = "roundtrip_" + tag + "_b.ram";
    const Cli a = run_cli(std::string(c.options) + " --frames " + std::to_string(c.save_at + c.after) +
                          " --save-state " + state + "@" + std::to_string(c.save_at) + " --dump-ram " + ram_a +
                          " " + rom);
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_NE(a.output.find("State saved"), std::string::npos) << a.output;
    const Cli b = run_cli(std::string(c.options) + " --frames " + std::to_string(c.after) + " --load-state " + state +
                          " --dump-ram " + ram_b + " " + rom);
    ASSERT_EQ(b.status, 0) << b.output;
    ASSERT_NE(b.output.find("State loaded"), std::string::npos) << b.output;
    EXPECT_EQ(checksums(a.output), checksums(b.output)) << rom;
    EXPECT_TRUE(file_bytes(ram_a) == file_bytes(ram_b)) << rom << ": work RAM differs";
    std::remove(state.c_str());
    std::remove(ram_a.c_str());
    std::remove(ram_b.c_str());
}

}  // namespace

// The self-written ROMs, one per chip among them, saved at odd frames (the
// SA-1 ROMs while both processors are at work).
TEST(SaveStateRoundTrip, AssembledRoms) {
    const RoundTrip cases[] = {
        {"cpu_selftest.sfc", 7, 20, ""},      {"dma_vram_midframe.sfc", 13, 30, ""},
        {"raster_split.sfc", 21, 25, ""},     {"hdma_wram_port.sfc", 3, 20, ""},
        {"sprite_rotation.sfc", 9, 20, ""},   {"window_picture.sfc", 11, 20, ""},
        {"c4_commands.sfc", 5, 30, ""},       {"dsp1_lorom.sfc", 6, 30, ""},
        {"dsp1_hirom.sfc", 6, 30, ""},        {"dsp2_dungeon.sfc", 4, 30, ""},
        {"sdd1_dma.sfc", 5, 30, ""},          {"cpu_battery_ram.sfc", 8, 20, ""},
        {"joypad_read.sfc", 10, 20, "--keys 0:0x4000,15:0x1000"},
        {"sound_upload.sfc", 9, 30, ""},      {"sa1_arithmetic.sfc", 5, 20, ""},
        {"sa1_dma.sfc", 7, 20, ""},           {"sa1_conversion.sfc", 6, 20, ""},
        {"sa1_handshake.sfc", 4, 20, ""},     {"sa1_bit_reader.sfc", 3, 20, ""},
        // A program that never stops: saved with GO set, in the middle of its run.
        {"superfx_runaway.sfc", 2, 2, ""},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.rom);
        check_round_trip(c, test_rom_path(c.rom), c.rom);
    }
}

TEST(SaveStateRoundTrip, PublicRoms) {
    if (!public_testroms_present()) GTEST_SKIP() << public_testroms_missing();
    const RoundTrip cases[] = {
        {"CPUTest/CPU/ADC/CPUADC.sfc", 30, 60, ""},
        {"PPU/HDMA/RedSpaceHDMA/RedSpaceHDMA.sfc", 17, 30, ""},
        {"PPU/HDMA/Mode7HDMA/Mode7HDMA.sfc", 23, 30, ""},
        {"PPU/Mode7/RotZoom/RotZoom.sfc", 41, 40, ""},
        {"PPU/Window/WindowHDMA/WindowHDMA.sfc", 19, 30, ""},
        // Sprites over the whole picture and colours sent by DMA every line:
        // the sprite bands rebuilt after the load, queued colours carried.
        {"PPU/HDMA/HiColor128PerTileRow/TEST/lenna128PerTileRow.sfc", 13, 20, ""},
        {"SPC700/PitchMod/PitchMod.sfc", 37, 40, ""},
        {"SPC700/PlayTwoSong/PlayTwoSong.sfc", 50, 40, "--rate 32000"},
        {"CHIP/GSU/GSUTest/ADD/GSUADD.sfc", 12, 30, ""},
    };
    int ran = 0;
    for (const RoundTrip& c : cases) {
        const std::string rom = public_testroms_dir() + "/" + c.rom;
        if (!std::ifstream(rom)) continue;
        SCOPED_TRACE(c.rom);
        std::string tag = c.rom.substr(c.rom.rfind('/') + 1);
        check_round_trip(c, rom, tag);
        ran += 1;
    }
    if (ran == 0) GTEST_SKIP() << "none of the chosen public ROMs is present";
}
