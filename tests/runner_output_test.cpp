// The headless runner's outputs: the picture of the height the last frame
// was drawn with, and the sound hashed and written to the WAV file as it is
// mixed.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <zlib.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

// The top byte is widened before its shift because a value of 0x80 or more, promoted to int, would
// not fit after moving up 24 bits. The caller must ensure that at + 3 is inside the vector.
uint32_t le32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The ROM switches overscan on at line 100 of frame 3 and leaves it on.
TEST(RunnerOutput, PictureHasTheHeightItWasDrawnWith) {
    struct Case {
        int frames;
        int lines;
    };
    // A run of 4 frames still gives 224 lines although the switch came during frame 3; the taller
    // picture first appears with 5.
    const Case cases[] = {{3, 224}, {4, 224}, {5, 239}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const RunResult run = run_rom(test_rom_path("overscan_switch.sfc"), c.frames);
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.picture_lines, c.lines);
        ASSERT_EQ(run.picture.size(), static_cast<size_t>(256 * c.lines));
        // The last line is 223 or 238, so the tall case also checks that the added lines are
        // really drawn.
        for (int y : {0, 100, c.lines - 1}) {
            const Rgb5 p = picture_pixel(run, 128, y);
            EXPECT_EQ(p.r, 0) << "line " << y;
            EXPECT_EQ(p.g, 31) << "line " << y;
            EXPECT_EQ(p.b, 0) << "line " << y;
        }
    }
}

TEST(RunnerOutput, SoundIsHashedAndStreamedAsItIsMixed) {
    RunnerOptions options = test_run_options();
    options.sound = true;
    options.keep_pcm = true;
    options.wav_path = "runner_output_sound.wav";
    const RunResult run = run_rom(test_rom_path("smoke.sfc"), 12, options);
    ASSERT_EQ(run.status, 0);
    if (run.sound_samples == 0) GTEST_SKIP() << "sound is off in this build's defaults";
    ASSERT_EQ(run.pcm.size(), run.sound_samples);

    std::vector<uint8_t> bytes;
    // Samples are split low byte first whatever the host's byte order, as the WAV file stores
    // them: -2 becomes FE FF. The hash is expected over these same bytes.
    for (int16_t s : run.pcm) {
        bytes.push_back(static_cast<uint8_t>(s));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    EXPECT_EQ(run.sound_crc32, static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))));

    std::ifstream in(options.wav_path, std::ios::binary);
    const std::vector<uint8_t> wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header takes 44 bytes. The size at offset 4 leaves out the first 8 bytes of the file,
    // and the one at 40 counts sample data only: 1000 samples give 2000 bytes, a file of 2044, and
    // fields of 2036 and 2000.
    ASSERT_EQ(wav.size(), 44 + bytes.size());
    EXPECT_EQ(le32(wav, 4), 36 + bytes.size());
    EXPECT_EQ(le32(wav, 40), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), wav.begin() + 44));
}

// Here keep_pcm stays as test_run_options gives it, so the test relies on that default being off.
TEST(RunnerOutput, WithoutKeepingTheSoundNoSampleIsHeld) {
    RunnerOptions options = test_run_options();
    options.sound = true;
    const RunResult run = run_rom(test_rom_path("smoke.sfc"), 6, options);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.pcm.empty());
}

}  // namespace
