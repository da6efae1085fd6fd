// The speed-hack list: matching by key, the two item forms, items that are
// ignored, lines without a carriage return, and offsets past the image.
#include "frontend/speed_hacks.h"
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each test starts from a fresh 64 KB image filled with 0xEA, so a 0x42 found afterwards can only
// have come from the list.
class SpeedHacks : public ::testing::Test {
protected:
    void SetUp() override {
        frontend.speed_hack_pause_ms = 0;
        image.assign(0x10000, 0xEA);
    }
    int apply(const std::string& text, uint32_t crc) {
        return apply_speed_hack_text(reinterpret_cast<const uint8_t*>(text.data()), text.size(), crc, image.data(),
                                     image.size());
    }
    std::vector<uint8_t> image;
};

// Two hex digits write one byte and four write two in the order written: 8010=4210 puts 0x42 at
// 0x8010 and 0x10 at 0x8011. A completed match returns 1 and moves the loading text down by 8.
TEST_F(SpeedHacks, MatchingLineWritesBothForms) {
    int y = frontend.loading_text_y;
    EXPECT_EQ(apply("00000001|Other|8000=42\r\n1A2B3C4D|Some Title|8000=42,8010=4210\r\n", 0x1A2B3C4D), 1);
    EXPECT_EQ(image[0x8000], 0x42);
    EXPECT_EQ(image[0x8001], 0xEA);
    EXPECT_EQ(image[0x8010], 0x42);
    EXPECT_EQ(image[0x8011], 0x10);
    EXPECT_EQ(frontend.loading_text_y, y + 8);
}

// An item is applied when its comma is reached, so the first one is already in the image although
// the call returns 0. A result of 0 therefore does not prove that the image is unchanged.
TEST_F(SpeedHacks, WithoutCarriageReturnOnlyItemsFollowedByComma) {
    EXPECT_EQ(apply("1A2B3C4D|Some Title|8000=42,8010=4210", 0x1A2B3C4D), 0);
    EXPECT_EQ(image[0x8000], 0x42);
    EXPECT_EQ(image[0x8010], 0xEA);
}

// 4300 is refused because its first byte is not 0x42; the line still counts as matched and its
// later items still apply.
TEST_F(SpeedHacks, OtherValuesChangeNothing) {
    EXPECT_EQ(apply("1A2B3C4D|t|8000=EA,8002=4300,8004=42\r\n", 0x1A2B3C4D), 1);
    EXPECT_EQ(image[0x8000], 0xEA);
    EXPECT_EQ(image[0x8002], 0xEA);
    EXPECT_EQ(image[0x8004], 0x42);
}

TEST_F(SpeedHacks, LowerCaseKeyAndCommentsBeforeItems) {
    EXPECT_EQ(apply("1a2b3c4d|title|loop one|100=42,second|200=4280\r\n", 0x1A2B3C4D), 1);
    EXPECT_EQ(image[0x100], 0x42);
    EXPECT_EQ(image[0x200], 0x42);
    EXPECT_EQ(image[0x201], 0x80);
}

TEST_F(SpeedHacks, NoMatchingLine) {
    int y = frontend.loading_text_y;
    EXPECT_EQ(apply("00000001|a|10=42\r\n00000002|b|20=42\r\n", 0x1A2B3C4D), 0);
    EXPECT_EQ(apply("1A2B3C4D no bar", 0x1A2B3C4D), 0);
    EXPECT_EQ(apply("", 0x1A2B3C4D), 0);
    EXPECT_EQ(frontend.loading_text_y, y);
    for (uint8_t b : image) ASSERT_EQ(b, 0xEA);
}

// A value of 42 carried over into "400=" would make a third changed byte, and so would "=42" taken
// as offset 0; counting the bytes that differ from 0xEA catches both.
TEST_F(SpeedHacks, UnparsableItemsAreIgnoredNotReused) {
    EXPECT_EQ(apply("1A2B3C4D|t|300=42,nothing,=42,400=,500=42\r\n", 0x1A2B3C4D), 1);
    EXPECT_EQ(image[0x300], 0x42);
    EXPECT_EQ(image[0x500], 0x42);
    int written = 0;
    for (uint8_t b : image) written += b != 0xEA;
    EXPECT_EQ(written, 2);
}

// FFFE=4211 just fits, ending on the last byte. FFFF=4210 would need one byte more and is dropped
// whole: a half write would leave 0x42 at 0xFFFF instead of the 0x11 from the first item.
TEST_F(SpeedHacks, OffsetsPastTheImageAreNotWritten) {
    EXPECT_EQ(apply("1A2B3C4D|t|FFFE=4211,10000=42,FFFF=4210,FFFFFFFF=42,123456789=42\r\n", 0x1A2B3C4D), 1);
    EXPECT_EQ(image[0xFFFE], 0x42);
    EXPECT_EQ(image[0xFFFF], 0x11);
}

// The padding makes the first item 306 characters long. Parsing picks up again after its comma, so
// 700=42 still applies.
TEST_F(SpeedHacks, OverLongItemIsIgnored) {
    std::string comment(300, ' ');
    EXPECT_EQ(apply("1A2B3C4D|t|" + comment + "600=42,700=42\r\n", 0x1A2B3C4D), 1);
    EXPECT_EQ(image[0x600], 0xEA);
    EXPECT_EQ(image[0x700], 0x42);
}

TEST_F(SpeedHacks, EmptyKeyMatchesCrcZero) {
    EXPECT_EQ(apply("|t|10=42\r\n", 0), 1);
    EXPECT_EQ(image[0x10], 0x42);
}

TEST_F(SpeedHacks, FileInHomeFolderPatchesTheLoadedImage) {
    char pattern[] = "/tmp/kestrel_hacks_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::strcpy(home_dir, dir.c_str());
    // No list exists in the folder yet, and a missing file gives 0, just like a list without a
    // match.
    EXPECT_EQ(load_speed_hacks(0x1A2B3C4D), 0);
    FILE* f = std::fopen((dir + "/hackbase.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("1A2B3C4D|t|20=42\r\n", f);
    std::fclose(f);
    uint8_t* saved_rom = memory.rom;
    uint32_t saved_size = memory.image_size;
    memory.rom = image.data();
    // The buffer really has room for offset 0x20, so the refusal below shows that the limit is
    // memory.image_size.
    memory.image_size = 0x10;
    EXPECT_EQ(load_speed_hacks(0x1A2B3C4D), 1);
    EXPECT_EQ(image[0x20], 0xEA);
    memory.image_size = 0x100;
    EXPECT_EQ(load_speed_hacks(0x1A2B3C4D), 1);
    EXPECT_EQ(image[0x20], 0x42);
    // An SA-1 image is not patched: its second processor may run the code.
    image[0x20] = 0xEA;
    settings.has_sa1 = 1;
    EXPECT_EQ(load_speed_hacks(0x1A2B3C4D), 0);
    EXPECT_EQ(image[0x20], 0xEA);
    settings.has_sa1 = 0;
    memory.rom = saved_rom;
    memory.image_size = saved_size;
    std::remove((dir + "/hackbase.dat").c_str());
    rmdir(dir.c_str());
    home_dir[0] = 0;
}

}  // namespace
