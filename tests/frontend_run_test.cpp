// The run: clock pacing with automatic and fixed frame skip, the fps text,
// the clock's wrap, the region choice and leaving a run by the saving mode.
#include "frontend/run_loop.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "frontend/frame_output.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "tools/headless_platform.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Covers the clock pacer, the region read from the cartridge header, and leave_run. The pacer is
// fed made-up microsecond times instead of a real clock: clock_pacer_due turns a time into a frame
// number and returns how many frames to run, and clock_pacer_wait_us tells how long to sleep when
// none is due. The tests play the run loop's part by setting last to now once the frames count as
// run. This constant is 1000000 / 60 rounded down, in microseconds, so N * FRAME_60 is exactly the
// start of frame N.
constexpr uint32_t FRAME_60 = 16666;

// The 16 is the size of the text buffer, so each caller must pass an array of at least 16
// characters.
int due(ClockPacer& p, uint32_t us, uint8_t skip, char* text) { return clock_pacer_due(p, us, skip, text, 16); }

TEST(ClockPacer, FrameTimes) {
    ClockPacer p;
    clock_pacer_start(p, 60);
    EXPECT_EQ(p.frame_us, 16666u);
    clock_pacer_start(p, 50);
    EXPECT_EQ(p.frame_us, 20000u);
}

TEST(ClockPacer, NothingDueWithinAFrame) {
    ClockPacer p;
    char text[16] = "";
    clock_pacer_start(p, 60);
    EXPECT_EQ(due(p, 0, 0, text), 0);
    // A frame falls due exactly on its boundary: 16665 is still frame 0, and 16666 is frame 1.
    EXPECT_EQ(due(p, FRAME_60 - 1, 0, text), 0);
    EXPECT_EQ(due(p, FRAME_60, 0, text), 1);
}

TEST(ClockPacer, SleepsUntilTheNextFrameIsDue) {
    ClockPacer p;
    char text[16] = "";
    clock_pacer_start(p, 60);
    EXPECT_EQ(due(p, 5000, 0, text), 0);
    EXPECT_EQ(clock_pacer_wait_us(p, 5000), FRAME_60 - 5000);
    EXPECT_EQ(due(p, FRAME_60 - 1, 0, text), 0);
    EXPECT_EQ(clock_pacer_wait_us(p, FRAME_60 - 1), 1u);
    EXPECT_EQ(due(p, FRAME_60 + 1, 0, text), 1);
    p.last = p.now;
    EXPECT_EQ(due(p, FRAME_60 + 1, 0, text), 0);
    // Frame 2 starts at 33332, and 33332 - 16667 = 16665. The wait is counted from the frame grid
    // and not from the late call, so lateness does not add up.
    EXPECT_EQ(clock_pacer_wait_us(p, FRAME_60 + 1), FRAME_60 - 1);
}

TEST(ClockPacer, AutomaticSkipRunsAtMostTenAndDropsTheRest) {
    ClockPacer p;
    char text[16] = "";
    clock_pacer_start(p, 60);
    EXPECT_EQ(due(p, 4 * FRAME_60, 0, text), 4);
    p.last = p.now;
    // The clock is at frame 40 and last at 4, so 36 frames are owed and 10 are run. Setting last
    // to 40 drops the other 26, which is why frame 41 finds just one due.
    EXPECT_EQ(due(p, 40 * FRAME_60, 0, text), 10);
    p.last = p.now;
    EXPECT_EQ(due(p, 41 * FRAME_60, 0, text), 1);
}

TEST(ClockPacer, FixedSkipRunsAtMostN) {
    for (uint8_t n = 1; n <= 6; ++n) {
        ClockPacer p;
        char text[16] = "";
        clock_pacer_start(p, 60);
        // The owed 20 frames are cut to n, and as above the remainder is forgotten once last
        // catches up.
        EXPECT_EQ(due(p, 20 * FRAME_60, n, text), n);
        p.last = p.now;
        EXPECT_EQ(due(p, 21 * FRAME_60, n, text), 1);
    }
}

TEST(ClockPacer, FpsTextOnceASecond) {
    ClockPacer p;
    char text[16] = "old";
    clock_pacer_start(p, 60);
    p.drawn = 59;
    // At 60 frames past the reference the text still stands; it takes 61 to replace it, to restart
    // the drawn count and to move the reference to 61.
    due(p, 60 * FRAME_60, 0, text);
    EXPECT_STREQ(text, "old");
    due(p, 61 * FRAME_60, 0, text);
    EXPECT_STREQ(text, "Fps: 59");
    EXPECT_EQ(p.drawn, 0u);
    EXPECT_EQ(p.reference, 61u);
    p.drawn = 5;
    due(p, 62 * FRAME_60, 0, text);
    EXPECT_STREQ(text, "Fps: 59");
    EXPECT_EQ(p.drawn, 5u);
}

TEST(ClockPacer, ClockWrapBringsFrameNumbersDown) {
    ClockPacer p;
    char text[16] = "";
    clock_pacer_start(p, 60);
    p.last = 128000;
    p.reference = 127990;
    // The clock now reads frame 3, far below last. The call that notices this runs nothing and
    // pulls both numbers down to 3, so by frame 5 the count is back to 5 - 3 = 2.
    EXPECT_EQ(due(p, 3 * FRAME_60, 0, text), 0);
    EXPECT_EQ(p.last, 3u);
    EXPECT_EQ(p.reference, 3u);
    EXPECT_EQ(due(p, 5 * FRAME_60, 0, text), 2);
}

TEST(Region, DestinationCodeChoosesFiftyFramesAboveOne) {
    std::vector<uint8_t> rom(0x10000, 0);
    uint8_t* saved = memory.rom;
    uint8_t saved_hirom = memory.hirom;
    memory.rom = rom.data();
    for (uint8_t hirom : {0, 1}) {
        memory.hirom = hirom;
        for (uint8_t code : {0, 1, 2, 3, 13}) {
            rom[hirom ? 0xFFD9 : 0x7FD9] = code;
            // The header place of the other layout gets a code with the opposite answer, so
            // reading the wrong one fails the check.
            rom[hirom ? 0x7FD9 : 0xFFD9] = code > 1 ? 0 : 2;
            EXPECT_EQ(header_is_pal(), code > 1 ? 1 : 0) << int(hirom) << " " << int(code);
        }
    }
    // The image belongs to this test, so the shared pointer must be put back before the vector is
    // freed.
    memory.rom = saved;
    memory.hirom = saved_hirom;
}

class LeaveRun : public ::testing::Test {
protected:
    void SetUp() override {
        video_init();
        char pattern[] = "/tmp/kestrel_leave_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::snprintf(run_loop.sram_path, sizeof run_loop.sram_path, "%s/game.srm", dir.c_str());
    }
    void TearDown() override {
        // rmdir removes only an empty folder, so the save file has to go first.
        std::remove(run_loop.sram_path);
        rmdir(dir.c_str());
        cpu.sram_modified = 0;
    }
    std::string dir;
};

TEST_F(LeaveRun, ClearsTheIndicatorOnlyInIndicatorModeWithUnsavedRam) {
    struct Case {
        uint8_t mode;
        uint8_t modified;
        bool cleared;
    };
    const Case cases[] = {{SAVING_MANUAL, 1, false}, {SAVING_AUTOMATIC, 1, false}, {SAVING_INDICATOR, 1, true},
                          {SAVING_INDICATOR, 0, false}};
    for (const Case& c : cases) {
        menu_options.sram_saving = c.mode;
        cpu.sram_modified = c.modified;
        // A white block stands in for the icon and is painted anew for each case, so a corner
        // pixel of 0 can only come from leave_run clearing it.
        fill_block16(screen_buffers[0], INDICATOR_X, INDICATOR_Y, 255, 255, 255);
        leave_run();
        uint16_t corner = screen_buffers[0][INDICATOR_Y * SCREEN_WIDTH + INDICATOR_X];
        EXPECT_EQ(corner == 0, c.cleared) << int(c.mode) << int(c.modified);
        // Manual saving leaves the RAM unsaved; the other modes save it.
        bool saved = c.modified && c.mode != SAVING_MANUAL;
        EXPECT_EQ(cpu.sram_modified, saved ? 0 : c.modified) << int(c.mode);
    }
}

TEST_F(LeaveRun, AFailedSaveKeepsTheRamUnsavedAndTheIndicator) {
    const uint8_t saved_code = memory.sram_size_code;
    memory.sram_size_code = 3;  // 8 KB of battery RAM
    // The folder "missing" is never created, so the save file cannot be opened for writing.
    std::snprintf(run_loop.sram_path, sizeof run_loop.sram_path, "%s/missing/game.srm", dir.c_str());
    for (uint8_t mode : {SAVING_AUTOMATIC, SAVING_INDICATOR}) {
        menu_options.sram_saving = mode;
        cpu.sram_modified = 1;
        fill_block16(screen_buffers[0], INDICATOR_X, INDICATOR_Y, 255, 255, 255);
        // The output of the failing save is captured and thrown away to keep it out of the test
        // log.
        testing::internal::CaptureStdout();
        leave_run();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(cpu.sram_modified, 1) << int(mode);
        EXPECT_NE(screen_buffers[0][INDICATOR_Y * SCREEN_WIDTH + INDICATOR_X], 0) << int(mode);
    }
    // Both values are shared with other tests, so the RAM size and the path go back to what they
    // were.
    memory.sram_size_code = saved_code;
    std::snprintf(run_loop.sram_path, sizeof run_loop.sram_path, "%s/game.srm", dir.c_str());
}

}  // namespace
