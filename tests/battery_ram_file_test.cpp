// The battery-RAM file: round trips for every size, headers, odd lengths,
// the S-RTC tail, saves that fail without harming the old file, and changes
// made through host pointers.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "core/battery_ram.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/game_quirks.h"
#include "core/memory_map.h"
#include "coproc/srtc/srtc.h"
#include "tests/support/cart_loading.h"

namespace {

// Every test works on the core's global state (memory, cpu, settings, srtc), so SetUp prepares the
// core before each one. The tests then load a cartridge of the needed size and type, fill its RAM,
// save or load, and compare bytes.
class BatteryRam : public testing::Test {
protected:
    void SetUp() override { prepare_core_for_cartridge_tests(); }

    // The RAM size code and the cartridge type are the two header fields the tests vary. An ASSERT
    // that fails in here leaves just this helper, and the calling test runs on.
    void load_cart(uint8_t sram_code, uint8_t type = 0x02) {
        HeaderFields fields;
        fields.sram_size_code = sram_code;
        fields.cartridge_type = type;
        ASSERT_EQ(load_image_file(make_cart_image(fields)).result, 1);
    }

    // The i >> 8 term makes neighbouring 256-byte pages differ; i * 7 alone repeats every 256
    // bytes. With seed 1, offset 0 holds 1 and offset 256 holds 2, so a page saved or loaded at
    // the wrong place shows up.
    void fill_pattern(uint32_t size, uint8_t seed) {
        for (uint32_t i = 0; i < size; ++i) memory.sram[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
    }

    // Standard output is captured around the call so that a test can look for the failure message.
    // Each call replaces last_output, which therefore belongs to the latest save.
    int save(const char* path) {
        testing::internal::CaptureStdout();
        int result = save_battery_ram(memory, path);
        last_output = testing::internal::GetCapturedStdout();
        return result;
    }

    ScratchFolder folder;
    std::string last_output;
};

}  // namespace

TEST_F(BatteryRam, RoundTripForEverySize) {
    for (uint8_t code = 1; code <= 7; ++code) {
        SCOPED_TRACE(int(code));
        load_cart(code);
        uint32_t size = battery_ram_bytes(memory);
        // Code 1 stands for 2048 bytes and code 6 for 65536. Code 7 gives 131072, which is the
        // whole buffer.
        ASSERT_EQ(size, code == 7 ? 0x20000u : 1024u << code);
        fill_pattern(size, code);
        // The reference copy is taken before the save, so a save that altered the RAM itself would
        // also be noticed.
        Bytes saved(memory.sram, memory.sram + size);
        ASSERT_EQ(save("game.srm"), 1);
        EXPECT_EQ(read_file("game.srm"), saved);
        // A save goes through the target name plus ".tmp"; after success that name must be gone
        // again.
        EXPECT_FALSE(file_exists("game.srm.tmp"));
        // Wiping the whole buffer makes sure that the bytes compared below come from the file.
        std::memset(memory.sram, 0, SRAM_BUFFER_SIZE);
        ASSERT_EQ(load_battery_ram(memory, "game.srm"), 1);
        EXPECT_EQ(0, std::memcmp(memory.sram, saved.data(), size));
        // The load also puts the fill byte behind the RAM, where the wipe had left zero. At code 7
        // the RAM ends with the buffer, so there is no such byte to read.
        if (size < SRAM_BUFFER_SIZE) {
            EXPECT_EQ(memory.sram[size], DEFAULT_SRAM_FILL);
        }
    }
}

TEST_F(BatteryRam, SuperFxRamIsSavedWhole) {
    load_cart(5, 0x15);
    // Size code 5 alone would mean 1024 << 5 = 32768 bytes; with type 0x15 the full 128 KB count
    // as battery RAM instead.
    EXPECT_EQ(battery_ram_bytes(memory), 0x20000u);
    fill_pattern(0x20000, 3);
    ASSERT_EQ(save("fx.srm"), 1);
    EXPECT_EQ(read_file("fx.srm").size(), 0x20000u);
}

// A file of RAM size plus 512 bytes loses its first 512 bytes; the other lengths here are read
// from offset 0. Each of them loads with result 1, even the empty file.
TEST_F(BatteryRam, FileLengthsThatDoNotMatch) {
    load_cart(3);  // 8 KB
    struct Case {
        const char* name;
        size_t length;
        size_t expect_from;  // file offset that lands at RAM offset 0
    };
    const Case cases[] = {{"header dropped", 8192 + 512, 512},
                          {"short file", 1000, 0},
                          {"long file", 20000, 0},
                          {"header and clock", 8192 + 512 + 25, 0},
                          {"empty file", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file(c.length);
        // The i >> 9 term tells 512-byte blocks apart: file[0] is 0 and file[512] is 1. Without it
        // a header wrongly kept or dropped would give the same bytes.
        for (size_t i = 0; i < c.length; ++i) file[i] = static_cast<uint8_t>(i ^ (i >> 9));
        write_file("odd.srm", file);
        ASSERT_EQ(load_battery_ram(memory, "odd.srm"), 1);
        // The load takes what the file has, up to the RAM size: 1000 bytes for the short file,
        // 8192 for the long one, none for the empty one.
        size_t taken = std::min<size_t>(c.length - c.expect_from, 8192);
        if (c.length > 0) {
            EXPECT_EQ(0, std::memcmp(memory.sram, file.data() + c.expect_from, taken));
        }
        // What the file does not reach holds the fill byte, offsets 1000 to 8191 for the short
        // file. ASSERT stops at the first wrong byte instead of reporting thousands.
        for (size_t i = taken; i < 8192; ++i) ASSERT_EQ(memory.sram[i], DEFAULT_SRAM_FILL) << i;
    }
}

TEST_F(BatteryRam, MissingFileLeavesTheFill) {
    load_cart(3);
    // A missing file gives 0, unlike an empty one, which gives 1. The first and last bytes stand
    // for the whole buffer.
    EXPECT_EQ(load_battery_ram(memory, "none.srm"), 0);
    EXPECT_EQ(memory.sram[0], DEFAULT_SRAM_FILL);
    EXPECT_EQ(memory.sram[SRAM_BUFFER_SIZE - 1], DEFAULT_SRAM_FILL);
}

TEST_F(BatteryRam, NoBatteryRamMeansNoFile) {
    load_cart(0);
    // With no battery RAM there is nothing to load, so the absent file is not an error. Saving
    // gives 0 and must not leave an empty file behind.
    EXPECT_EQ(load_battery_ram(memory, "none.srm"), 1);
    EXPECT_EQ(save("none.srm"), 0);
    EXPECT_FALSE(file_exists("none.srm"));
}

TEST_F(BatteryRam, ClockStateFollowsTheRam) {
    load_cart(3, 0x55);
    ASSERT_EQ(settings.has_srtc, 1);
    ASSERT_EQ(save("clock.srm"), 1);
    // The clock adds 25 bytes directly behind the 8192 bytes of RAM, 8217 in all.
    EXPECT_EQ(read_file("clock.srm").size(), 8192u + 25u);
    ASSERT_EQ(load_battery_ram(memory, "clock.srm"), 1);
    load_cart(0, 0x50);  // clock without RAM: 25 bytes
    ASSERT_EQ(save("clock_only.srm"), 1);
    EXPECT_EQ(read_file("clock_only.srm").size(), 25u);
    load_cart(7, 0x55);  // no room behind 128 KB
    ASSERT_EQ(save("full.srm"), 1);
    EXPECT_EQ(read_file("full.srm").size(), 0x20000u);
}

TEST_F(BatteryRam, NothingIsSavedWithoutALoadedGame) {
    load_cart(3);
    // The failed load comes after a good one, so it has to end the earlier game as well. Otherwise
    // the save would write that game's RAM under the new name.
    ASSERT_EQ(load_path("missing.sfc").result, 0);
    EXPECT_EQ(save("after_failure.srm"), 0);
    EXPECT_FALSE(file_exists("after_failure.srm"));
}

TEST_F(BatteryRam, FailedSaveKeepsTheOldFile) {
    load_cart(3);
    fill_pattern(8192, 1);
    ASSERT_EQ(save("keep.srm"), 1);
    Bytes old = read_file("keep.srm");
    // The second pattern differs from the saved one, so the file comparison below can tell old
    // contents from new.
    fill_pattern(8192, 2);
    // The temporary file cannot be created: a folder stands in its place.
    ASSERT_EQ(mkdir("keep.srm.tmp", 0755), 0);
    // The flag is cleared first, so that the 1 found after the save was set by the failure itself.
    cpu.sram_modified = 0;
    EXPECT_EQ(save("keep.srm"), 0);
    EXPECT_NE(last_output.find("Could not save the battery RAM"), std::string::npos);
    EXPECT_EQ(read_file("keep.srm"), old);
    EXPECT_EQ(cpu.sram_modified, 1);
    EXPECT_TRUE(battery_ram_changed(memory));
    // Even when the caller clears the flag, the unsaved bytes are still seen
    // as changed, so the next save tries again.
    cpu.sram_modified = 0;
    EXPECT_TRUE(battery_ram_changed(memory));
    // Once the obstacle is gone the same call succeeds, and the saved bytes become the state that
    // later changes are measured against.
    ASSERT_EQ(rmdir("keep.srm.tmp"), 0);
    EXPECT_EQ(save("keep.srm"), 1);
    EXPECT_FALSE(battery_ram_changed(memory));
    EXPECT_EQ(read_file("keep.srm"), Bytes(memory.sram, memory.sram + 8192));
}

TEST_F(BatteryRam, ReadOnlyFolderKeepsTheOldFile) {
    load_cart(3);
    ASSERT_EQ(mkdir("locked", 0755), 0);
    fill_pattern(8192, 1);
    ASSERT_EQ(save("locked/game.srm"), 1);
    Bytes old = read_file("locked/game.srm");
    // Without write permission on the folder no file can be created in it, which stops the
    // temporary file. The old file itself stays writable, so a save that wrote to it directly
    // would get through and fail this test.
    ASSERT_EQ(chmod("locked", 0555), 0);
    fill_pattern(8192, 9);
    int result;
    if (geteuid() != 0) {
        result = save("locked/game.srm");
    } else {
        // Permissions do not bind the superuser: save from a child that runs as nobody.
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        // Flushing before the fork gives the child an empty stdio buffer, so it cannot print the
        // parent's pending output a second time.
        std::fflush(stdout);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, because after setuid the process no longer has the right
            // to do it. Status 2 is kept for a failure here, apart from the 0 and 1 of a save.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            // The save's result travels back as the exit status. _exit skips the exit handlers,
            // and the child does not return into the test, so the parent alone carries on.
            _exit(save_battery_ram(memory, "locked/game.srm"));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
        ASSERT_NE(result, 2) << "could not drop privileges";
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file("locked/game.srm"), old);
    EXPECT_FALSE(file_exists("locked/game.srm.tmp"));
    // Write permission comes back so that the files in the folder can be deleted again.
    chmod("locked", 0755);
}

TEST_F(BatteryRam, FullCardFailsTheSave) {
    load_cart(3);
    write_file("card.srm", Bytes(8192, 0x11));
    // A file-size limit of 4 KB: the card takes half of the 8 KB and then no more.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process at the limit. When it is ignored, the write fails with
    // an error that the save can handle.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // The hard limit stays as it was, so even an ordinary user may raise the soft limit again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int saved = save("card.srm");
    // Limit and signal handler are restored before any check, since a check may print or leave the
    // test, and the limit would hold for every file the process writes.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(read_file("card.srm"), Bytes(8192, 0x11));
    EXPECT_NE(access("card.srm.tmp", F_OK), 0) << "the cut-off temporary file is removed";
}

TEST_F(BatteryRam, AStaleTemporaryNameIsNotWrittenThrough) {
    load_cart(3);
    write_file("elsewhere", Bytes(16, 0x22));
    // A link waits under the temporary name. Opening that name for writing would follow it and
    // overwrite the 16 bytes in "elsewhere", so the save has to replace the link with a file of
    // its own.
    ASSERT_EQ(symlink("elsewhere", "card.srm.tmp"), 0);
    EXPECT_EQ(save("card.srm"), 1);
    EXPECT_EQ(read_file("elsewhere"), Bytes(16, 0x22));
    EXPECT_EQ(read_file("card.srm").size(), 8192u);
}

TEST_F(BatteryRam, HostMappedWritesCountAsChanges) {
    load_cart(5, 0x15);  // SuperFX: $70:0000 maps battery RAM directly
    // The file is missing, yet the load still sets the starting point for battery_ram_changed,
    // which reports no change below.
    ASSERT_EQ(load_battery_ram(memory, "fx.srm"), 0);
    cpu.sram_modified = 0;
    EXPECT_FALSE(battery_ram_changed(memory));
    const uint8_t* target = read_target(0x700010);
    ASSERT_EQ(target, memory.sram + 0x10);
    // XOR with 0xFF changes the byte whatever it held. Written straight into the array, it
    // bypasses the code that raises the flag, so the change has to be seen in the bytes
    // themselves.
    memory.sram[0x10] ^= 0xFF;
    EXPECT_EQ(cpu.sram_modified, 0);
    EXPECT_TRUE(battery_ram_changed(memory));
    ASSERT_EQ(save("fx.srm"), 1);
    EXPECT_FALSE(battery_ram_changed(memory));
}

TEST_F(BatteryRam, FillByteFollowsTheTitle) {
    HeaderFields fields;
    // This title turns the fill byte into 0. The load of a missing file then leaves that fill in
    // the RAM.
    fields.title = "goemon 4";
    fields.sram_size_code = 3;
    ASSERT_EQ(load_image_file(make_cart_image(fields)).result, 1);
    load_battery_ram(memory, "none.srm");
    EXPECT_EQ(memory.sram[0], 0);
    // The header still carries size code 3, which means 8 KB, but for this title 2048 bytes are
    // saved: the title overrides the header.
    fields.title = "HITOMI3";
    ASSERT_EQ(load_image_file(make_cart_image(fields)).result, 1);
    ASSERT_EQ(save("hitomi.srm"), 1);
    EXPECT_EQ(read_file("hitomi.srm").size(), 2048u);
}

namespace {

// A set clock: 12:45:30 on 18 July 1995, a Tuesday, with no pending seconds.
void set_game_clock() {
    srtc_reset();
    // After 0xE and 0x0 come twelve digits, the lowest first: seconds 0 3, minutes 5 4, hours 2 1,
    // day 8 1, month 7, year 5 9 9. The weekday is not sent; the clock works out the 2 that the
    // saved tail holds.
    for (int v : {0xE, 0x0, 0, 3, 5, 4, 2, 1, 8, 1, 7, 5, 9, 9, 0xD}) srtc_write(static_cast<uint8_t>(v));
}

// Byte 1 is the valid flag, bytes 2 to 14 hold the thirteen digits with the weekday last, byte 15
// the port index (0xFF is -1) and byte 16 the mode. Bytes 17 to 24 are the pending seconds, a
// signed 64-bit number with its low byte first.
const uint8_t GAME_CLOCK_TAIL[25] = {0, 1, 0, 3, 5, 4, 2, 1, 8, 1, 7, 5, 9, 9, 2, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

TEST_F(BatteryRam, ClockTailIsLaidOutBehindTheRam) {
    load_cart(3, 0x55);
    set_game_clock();
    fill_pattern(8192, 4);
    ASSERT_EQ(save("tail.srm"), 1);
    const Bytes file = read_file("tail.srm");
    ASSERT_EQ(file.size(), 8217u);
    EXPECT_EQ(Bytes(file.begin() + 8192, file.end()), Bytes(GAME_CLOCK_TAIL, GAME_CLOCK_TAIL + 25));

    // Loading brings it back, port position forgotten; the RAM is restored too.
    srtc_reset();
    // An index other than -1 is planted, so the -1 found after the load must come from the load.
    srtc.index = 5;
    ASSERT_EQ(load_battery_ram(memory, "tail.srm"), 1);
    EXPECT_EQ(srtc.clock_valid, 1);
    EXPECT_EQ(srtc.clock_unset, 0);
    EXPECT_EQ(srtc.digits[SRTC_MONTH], 7);
    EXPECT_EQ(srtc.digits[SRTC_WEEKDAY], 2);
    EXPECT_EQ(srtc.index, -1);
    EXPECT_EQ(srtc.mode, SRTC_MODE_READY);
    EXPECT_EQ(0, std::memcmp(memory.sram, file.data(), 8192));
}

TEST_F(BatteryRam, LoadedClockMovesByItsElapsedSeconds) {
    load_cart(3, 0x55);
    // 23:59:59 on 31 December 1999 with -90061 seconds pending.
    const uint8_t tail[25] = {0, 1, 9, 5, 9, 5, 3, 2, 1, 3, 12, 9, 9, 9, 5, 0, 0, 0x33, 0xA0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes file(8192 + 25, 0x11);
    std::memcpy(file.data() + 8192, tail, 25);
    write_file("moved.srm", file);
    ASSERT_EQ(load_battery_ram(memory, "moved.srm"), 1);
    // Negative pending seconds move the clock forward: 90061 is one day, one hour, one minute and
    // one second. One second reaches midnight of 1 January 2000, the rest 01:01:00 on 2 January.
    // The year digits 0, 0, 10 mean 2000, and weekday 5 plus two days wraps to 0.
    const uint8_t expected[SRTC_DIGITS] = {0, 0, 1, 0, 1, 0, 2, 0, 1, 0, 0, 10, 0};
    EXPECT_EQ(0, std::memcmp(srtc.digits, expected, SRTC_DIGITS));
    EXPECT_EQ(srtc.elapsed, 0);
}

TEST_F(BatteryRam, LoadedDigitsAreKeptToNibbles) {
    load_cart(3, 0x55);
    Bytes file(8192 + 25, 0);
    uint8_t tail[25] = {};
    tail[1] = 0;  // not valid: nothing is brought forward
    // The high nibble is noise that the load must strip: 0xFC becomes 12, the value of the last
    // digit.
    for (int i = 0; i < SRTC_DIGITS; ++i) tail[2 + i] = static_cast<uint8_t>(0xF0 | i);
    tail[15] = 0x40;  // an index past the digits
    tail[16] = 9;     // no such mode
    std::memcpy(file.data() + 8192, tail, 25);
    write_file("wild.srm", file);
    ASSERT_EQ(load_battery_ram(memory, "wild.srm"), 1);
    for (int i = 0; i < SRTC_DIGITS; ++i) EXPECT_EQ(srtc.digits[i], i) << i;
    EXPECT_EQ(srtc.index, -1);
    EXPECT_EQ(srtc.mode, SRTC_MODE_READY);
    // A month 0 clock carries as a 31-day month into January.
    srtc.digits[SRTC_DAY_ONES] = 1;
    srtc.digits[SRTC_DAY_TENS] = 3;
    srtc.digits[SRTC_MONTH] = 0;
    srtc.clock_valid = 1;
    srtc.clock_unset = 0;
    // Minus 86400 is exactly one day forward, so day 31 runs over into the next month and month 0
    // becomes 1.
    srtc.elapsed = -86400;
    srtc_update();
    EXPECT_EQ(srtc.digits[SRTC_MONTH], 1);
}

TEST_F(BatteryRam, FileWithoutTheTailResetsTheClock) {
    load_cart(3, 0x55);
    // The clock is set beforehand, so the zeros below prove that the load cleared it.
    set_game_clock();
    write_file("plain.srm", Bytes(8192, 0x22));
    ASSERT_EQ(load_battery_ram(memory, "plain.srm"), 1);
    EXPECT_EQ(srtc.clock_unset, 1);
    EXPECT_EQ(srtc.clock_valid, 0);
    for (int i = 0; i < SRTC_DIGITS; ++i) EXPECT_EQ(srtc.digits[i], 0) << i;
}

TEST_F(BatteryRam, ClockWithoutBatteryRamIsTheWholeFile) {
    load_cart(0, 0x50);
    set_game_clock();
    ASSERT_EQ(save("clock_only.srm"), 1);
    // With no RAM in front, the tail starts at file offset 0.
    EXPECT_EQ(read_file("clock_only.srm"), Bytes(GAME_CLOCK_TAIL, GAME_CLOCK_TAIL + 25));
}

TEST_F(BatteryRam, FullBatteryRamLeavesNoRoomForTheClock) {
    load_cart(7, 0x55);
    ASSERT_EQ(battery_ram_bytes(memory), SRAM_BUFFER_SIZE);
    set_game_clock();
    fill_pattern(SRAM_BUFFER_SIZE, 9);
    const Bytes ram(memory.sram, memory.sram + SRAM_BUFFER_SIZE);
    // Called directly, this shows that the clock is not written over the end of the RAM when the
    // buffer has no space behind it.
    srtc_save_to_sram();
    EXPECT_EQ(Bytes(memory.sram, memory.sram + SRAM_BUFFER_SIZE), ram);
    ASSERT_EQ(save("full_clock.srm"), 1);
    EXPECT_EQ(read_file("full_clock.srm"), ram);
    srtc_reset();
    srtc_load_from_sram();  // nothing behind the RAM to read
    EXPECT_EQ(srtc.clock_unset, 1);
}
