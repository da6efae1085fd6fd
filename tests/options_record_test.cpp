// The option record: its defaults byte for byte, the bytes the defaults leave
// alone, and the ranges that every loaded record is brought into.
#include "frontend/options.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Checks the 64-byte option record by raw byte offset, because the same bytes are what the option
// file holds; a moved field would shift the offsets and fail here. The tests of the defaults fill
// the shared menu_options with a known pattern before applying them, and the range tests work on a
// local record.
const uint8_t* bytes_of(const MenuOptions& o) { return reinterpret_cast<const uint8_t*>(&o); }

TEST(OptionRecord, DefaultsOnZeroedRecordByteForByte) {
    std::memset(&menu_options, 0, sizeof menu_options);
    set_default_settings();
    uint8_t expected[64] = {};
    expected[0x00] = 1;
    expected[0x01] = 1;
    expected[0x02] = 1;
    expected[0x03] = 8;
    for (int i = 0x04; i <= 0x23; ++i) expected[i] = 0xFF;
    expected[0x26] = 1;
    expected[0x29] = 1;
    expected[0x2D] = 100;
    expected[0x2F] = 1;
    expected[0x37] = 1;
    expected[0x39] = 1;
    for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes_of(menu_options)[i], expected[i]) << "byte " << std::hex << i;
}

TEST(OptionRecord, DefaultsKeepTheBytesWithoutDefault) {
    // 0xA5 differs from the defaults, so a byte that still holds it was not written by
    // set_default_settings.
    std::memset(&menu_options, 0xA5, sizeof menu_options);
    set_default_settings();
    for (int i : {0x24, 0x25, 0x28, 0x2B, 0x2C, 0x2E, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x3A, 0x3B, 0x3C, 0x3D,
                  0x3E, 0x3F})
        EXPECT_EQ(bytes_of(menu_options)[i], 0xA5) << "byte " << std::hex << i;
    // These three have a default of 0, which the test on a zeroed record cannot tell from a byte
    // left alone.
    EXPECT_EQ(bytes_of(menu_options)[0x27], 0);
    EXPECT_EQ(bytes_of(menu_options)[0x36], 0);
    EXPECT_EQ(bytes_of(menu_options)[0x38], 0);
}

TEST(OptionRecord, Tables) {
    EXPECT_EQ(cpu_clock_table[0], 200);
    EXPECT_EQ(cpu_clock_table[8], 540);
    EXPECT_EQ(cpu_clock_table[39], 870);
    EXPECT_EQ(cpu_clock_table[40], 875);
    EXPECT_EQ(cpu_clock_table[45], 900);
    for (int i = 1; i < CPU_CLOCK_COUNT; ++i) EXPECT_LT(cpu_clock_table[i - 1], cpu_clock_table[i]);
    EXPECT_EQ(sample_rate_table[0], 22050u);
    EXPECT_EQ(sample_rate_table[1], 32000u);
    EXPECT_EQ(sample_rate_table[2], 44100u);
}

struct RangeCase {
    size_t offset;
    uint8_t stored;
    uint8_t kept;
};

TEST(OptionRecord, SanitiseBringsEveryEnumeratedByteIntoRange) {
    // Many offsets appear with the last value kept and the first one replaced: clock index 45
    // stays and 46 becomes 8, volume 100 stays and 101 becomes 100. Offsets 0x34 and 0x3F keep
    // what they are given.
    const RangeCase cases[] = {
        {0x01, 6, 6},   {0x01, 7, 1},    {0x02, 1, 1},   {0x02, 9, 1},   {0x03, 45, 45}, {0x03, 46, 8},
        {0x03, 255, 8}, {0x26, 2, 1},    {0x29, 200, 1}, {0x2A, 2, 2},   {0x2A, 3, 0},   {0x2B, 2, 2},
        {0x2B, 3, 0},   {0x2C, 2, 2},    {0x2C, 9, 0},   {0x2D, 100, 100}, {0x2D, 101, 100}, {0x2E, 1, 1},
        {0x2E, 2, 0},   {0x2F, 7, 1},    {0x32, 2, 2},   {0x32, 3, 0},   {0x33, 4, 1},   {0x35, 0xFF, 0x01},
        {0x34, 0xFF, 0xFF}, {0x36, 1, 1}, {0x36, 2, 0},  {0x37, 3, 1},   {0x39, 0x80, 1}, {0x3F, 0x77, 0x77},
    };
    for (const RangeCase& c : cases) {
        MenuOptions o;
        std::memset(&o, 0, sizeof o);
        // Only one byte differs from zero, so the result depends on that byte's own rule.
        reinterpret_cast<uint8_t*>(&o)[c.offset] = c.stored;
        sanitise_menu_options(o);
        EXPECT_EQ(bytes_of(o)[c.offset], c.kept) << "byte " << std::hex << c.offset << " stored " << int(c.stored);
    }
}

TEST(OptionRecord, IgnoreBitsAreLittleEndian) {
    MenuOptions o;
    std::memset(&o, 0, sizeof o);
    o.ignore_flags[0] = 0x21;
    o.ignore_flags[1] = 0x01;
    // The second byte supplies bits 8 and up: 0x21 + (0x01 << 8) = 0x121.
    EXPECT_EQ(option_ignore_bits(o), 0x121u);
}

}  // namespace
