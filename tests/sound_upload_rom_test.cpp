// The boot program's upload protocol end to end: a test ROM on the main
// processor uploads a data block and a program through the ports, jumps to it
// and stores the program's answers in work RAM; by both sound-processor cores.
#include <gtest/gtest.h>
#include "sound/sound_unit.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int OPTION_SOUND = 0x02;
constexpr int OPTION_FAST_EMULATION = 0x36;

TEST(SoundUpload, ProgramUploadedThroughThePortsAnswers) {
    for (int fast : {0, 1}) {
        SCOPED_TRACE(fast ? "threaded" : "interpreter");
        RunnerOptions options = test_run_options();
        options.sound = true;
        options.option_bytes = {{OPTION_SOUND, 1}, {OPTION_FAST_EMULATION, fast}};
        const RunResult run = run_rom(test_rom_path("sound_upload.sfc"), 10, options);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.ram[0x0001], 0xAA);
        EXPECT_EQ(run.ram[0x0002], 0xBB);
        ASSERT_EQ(run.ram[0x0000], 0xA5) << "the upload did not finish";
        EXPECT_EQ(run.ram[0x0010], 0x88);
        EXPECT_EQ(run.ram[0x0011], 0x46);  // $12 + $34 from the data block
        EXPECT_EQ(run.ram[0x0012], 0x41);  // $21 x $21 = $0441
        EXPECT_EQ(run.ram[0x0013], 0x04);
    }
}

// A start-up whose sound RAM could not be allocated refuses every image
// instead of running one on a sound unit that is not there.
TEST(SoundUpload, WithoutSoundRamNoImageLoads) {
    ASSERT_EQ(run_rom(test_rom_path("sound_upload.sfc"), 1).status, 0);  // the start-up has run
    uint8_t* const ram = spc.sound_ram;
    spc.sound_ram = nullptr;
    const RunResult run = run_rom(test_rom_path("sound_upload.sfc"), 1);
    spc.sound_ram = ram;
    EXPECT_EQ(run.status, 1);
}

}  // namespace
