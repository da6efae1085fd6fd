// Reading images: copier headers, split series, zip members, hidden headers,
// the layout decision and the interleave conversions.
#include <gtest/gtest.h>
#include <cstring>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "core/rom_interleave.h"
#include "core/rom_loader.h"
#include "tests/support/cart_loading.h"

namespace {

// Builds cartridge images, writes them out as plain files, numbered or lettered pieces, zip
// members or interleaved dumps, and checks what the loader leaves in the global memory. Most tests
// compare the loaded ROM with the image they started from, so a header left in, a piece joined
// wrongly or a block out of place shows up as a difference. Others read the layout flags, the
// header scores and the printed messages. The conversion tests permute 32 KB blocks, and the last
// test pins the permutation tables to fixed numbers.
class LoaderImage : public testing::Test {
protected:
    void SetUp() override { prepare_core_for_cartridge_tests(); }
    ScratchFolder folder;
};

Bytes with_copier_header(const Bytes& image) {
    Bytes file(512 + image.size(), 0xAA);
    std::memcpy(file.data() + 512, image.data(), image.size());
    return file;
}

Bytes slice(const Bytes& b, size_t from, size_t count) { return Bytes(b.begin() + from, b.begin() + from + count); }

bool image_is(const Bytes& image) {
    return memory.image_size == image.size() && std::memcmp(memory.rom, image.data(), image.size()) == 0;
}

// The dump order that the half-swap table undoes: file block t[p] holds block p.
Bytes half_swap_interleave(const Bytes& real) {
    // For 8 blocks the table is 4, 0, 5, 1 and so on, so real block 0 goes to file block 4 and
    // real block 1 to file block 0. The table comes from the code under test; PermutationTables
    // checks it against written-out numbers.
    uint32_t table[MAX_INTERLEAVE_BLOCKS];
    uint32_t count = half_swap_table(static_cast<uint32_t>(real.size()), table);
    Bytes dump(real.size());
    for (uint32_t p = 0; p < count; ++p)
        std::memcpy(dump.data() + table[p] * 0x8000, real.data() + p * 0x8000, 0x8000);
    return dump;
}

// A 1 MB HiROM image with nothing at the LoROM header position, and its dump.
Bytes hirom_image() {
    HeaderFields fields = cart_header(0x100000, true, 0x21, 0x02);
    Bytes real = make_cart_image(fields);
    // In the dump, block 1 with the HiROM header at 0xFFB0 becomes file block 0, so that header
    // shows up at 0x7FB0. The area cleared here goes to the upper half.
    std::memset(real.data() + 0x7FB0, 0, 0x50);
    return real;
}

}  // namespace

TEST_F(LoaderImage, CopierHeaderIsDropped) {
    HeaderFields fields;
    fields.size = 0x200000;
    Bytes image = make_cart_image(fields);
    LoadOutcome outcome = load_image_file(with_copier_header(image));
    ASSERT_EQ(outcome.result, 1);
    EXPECT_NE(outcome.output.find("Found ROM file header (and ignored it).\n"), std::string::npos);
    EXPECT_EQ(memory.copier_header_count, 1u);
    EXPECT_TRUE(image_is(image));
    EXPECT_EQ(memory.rom_loaded, 1);
    EXPECT_STREQ(memory.loaded_rom_path, "game.sfc");
}

TEST_F(LoaderImage, PlainImageReportsNoHeader) {
    Bytes image = make_cart_image(HeaderFields());
    LoadOutcome outcome = load_image_file(image);
    ASSERT_EQ(outcome.result, 1);
    EXPECT_NE(outcome.output.find("No ROM file header found.\n"), std::string::npos);
    EXPECT_TRUE(image_is(image));
    EXPECT_EQ(memory.lorom, 1);
    EXPECT_EQ(memory.hirom, 0);
}

TEST_F(LoaderImage, NumberedSeriesIsJoinedWithEachHeaderDropped) {
    HeaderFields fields;
    fields.size = 0x180000;
    Bytes image = make_cart_image(fields);
    for (int i = 0; i < 3; ++i)
        write_file("game." + std::to_string(i + 1), with_copier_header(slice(image, i * 0x80000, 0x80000)));
    LoadOutcome outcome = load_path("game.1");
    ASSERT_EQ(outcome.result, 1);
    EXPECT_NE(outcome.output.find("Found multiple ROM file headers (and ignored them)."), std::string::npos);
    EXPECT_EQ(memory.copier_header_count, 3u);
    EXPECT_TRUE(image_is(image));
    EXPECT_STREQ(memory.loaded_rom_path, "game.1");
}

TEST_F(LoaderImage, NumberedSeriesStopsAfterNine) {
    HeaderFields fields;
    fields.size = 0x100000;
    Bytes image = make_cart_image(fields);
    write_file("game.8", slice(image, 0, 0x80000));
    write_file("game.9", slice(image, 0x80000, 0x80000));
    write_file("game.10", Bytes(0x80000, 0x11));
    // A colon follows 9 in ASCII, so this is the name that counting up the last character would
    // reach.
    write_file("game.:", Bytes(0x80000, 0x22));
    ASSERT_EQ(load_path("game.8").result, 1);
    EXPECT_TRUE(image_is(image));
}

TEST_F(LoaderImage, LetterSeriesNeedsItsNamePattern) {
    HeaderFields fields;
    fields.size = 0x100000;
    Bytes image = make_cart_image(fields);
    write_file("sf1234xa.bin", slice(image, 0, 0x80000));
    ASSERT_EQ(load_path("sf1234xa.bin").result, 1);
    EXPECT_EQ(memory.image_size, 0x80000u);
    write_file("sf1234xb.bin", slice(image, 0x80000, 0x80000));
    ASSERT_EQ(load_path("sf1234xa.bin").result, 1);
    EXPECT_TRUE(image_is(image));
    // Not the pattern: no second piece is looked for.
    write_file("sx1234xa.bin", slice(image, 0, 0x80000));
    write_file("sx1234xb.bin", slice(image, 0x80000, 0x80000));
    ASSERT_EQ(load_path("sx1234xa.bin").result, 1);
    EXPECT_EQ(memory.image_size, 0x80000u);
}

TEST_F(LoaderImage, ZipPrefersTheFirstPieceOfASeries) {
    HeaderFields fields;
    fields.size = 0x100000;
    Bytes image = make_cart_image(fields);
    // a.bin is larger than either piece, so choosing by size would take it. Only b.2 carries a
    // copier header, which shows that headers are dropped piece by piece and gives the count of 1.
    write_zip("game.zip", {{"a.bin", Bytes(0x100000, 0x5A)},
                           {"b.1", slice(image, 0, 0x80000)},
                           {"b.2", with_copier_header(slice(image, 0x80000, 0x80000))}});
    LoadOutcome outcome = load_path("game.zip");
    ASSERT_EQ(outcome.result, 1) << outcome.output;
    EXPECT_TRUE(image_is(image));
    EXPECT_EQ(memory.copier_header_count, 1u);
    EXPECT_STREQ(memory.loaded_rom_path, "game.zip");
}

TEST_F(LoaderImage, ZipTakesTheLargestMember) {
    Bytes image = make_cart_image(HeaderFields());
    write_zip("GAME.ZIP", {{"readme.txt", Bytes(100, 'r')}, {"game.sfc", image}, {"small.sfc", Bytes(0x2000, 1)}});
    ASSERT_EQ(load_path("GAME.ZIP").result, 1);
    EXPECT_TRUE(image_is(image));
}

TEST_F(LoaderImage, HiddenHeaderIsFoundByTheShiftedScore) {
    Bytes image = make_cart_image(HeaderFields());
    Bytes file(image.size(), 0);  // a multiple of 8 KB: no visible header
    // The image moves up by 512 bytes and its last 512 fall off, so the file size gives no hint of
    // the header.
    std::memcpy(file.data() + 512, image.data(), image.size() - 512);
    LoadOutcome outcome = load_image_file(file);
    ASSERT_EQ(outcome.result, 1);
    EXPECT_NE(outcome.output.find("Try specifying the -nhd command line option if the game doesn't work\n\n"),
              std::string::npos);
    // 0x80000 less 512 bytes is 0x7FE00, which rounds down to 0x7E000, a multiple of 8 KB.
    EXPECT_EQ(memory.image_size, 0x7E000u);
    EXPECT_EQ(0, std::memcmp(memory.rom, image.data(), 0x7E000));
    EXPECT_EQ(memory.lorom, 1);
}

TEST_F(LoaderImage, EqualScoresChooseLoRom) {
    ASSERT_EQ(load_image_file(Bytes(0x10000, 0)).result, 1);
    EXPECT_EQ(memory.lorom, 1);
    EXPECT_EQ(memory.hirom, 0);
}

TEST_F(LoaderImage, HiRomHeaderWins) {
    HeaderFields fields;
    fields.hirom = true;
    fields.map_mode = 0x21;
    ASSERT_EQ(load_image_file(make_cart_image(fields)).result, 1);
    EXPECT_EQ(memory.hirom, 1);
    EXPECT_EQ(memory.lorom, 0);
}

TEST_F(LoaderImage, HeaderScores) {
    HeaderFields fields;
    init_image(make_cart_image(fields), false);
    // checksum pair +2, 0x33 +2, map nibble +2, size +2
    EXPECT_EQ(lorom_header_score(memory), 8);
    // cleared area: map nibble +2, reset vector -4, codes -1, title -1
    EXPECT_EQ(hirom_header_score(memory), -4);
    // Only the size field changes, no ROM byte: at 4 MB the HiROM score rises from -4 to 0.
    memory.image_size = 0x400000;
    EXPECT_EQ(hirom_header_score(memory), 0);
    // Offset 0x27 is the ROM size code. 13 costs the LoROM score one point while 38 costs none, so
    // the penalty does not simply grow with the code.
    memory.rom[0x7FB0 + 0x27] = 13;
    EXPECT_EQ(lorom_header_score(memory), 7);
    memory.rom[0x7FB0 + 0x27] = 38;
    EXPECT_EQ(lorom_header_score(memory), 8);
    EXPECT_EQ(lorom_header_score_offset(memory, 0), 8);
    EXPECT_LT(lorom_header_score_offset(memory, 1), 8);
}

TEST_F(LoaderImage, InterleavedHiRomIsConverted) {
    Bytes real = hirom_image();
    LoadOutcome outcome = load_image_file(half_swap_interleave(real));
    ASSERT_EQ(outcome.result, 1);
    EXPECT_NE(outcome.output.find("ROM image is in interleaved format - converting..."), std::string::npos);
    EXPECT_EQ(outcome.output.find("ROM lied"), std::string::npos);
    EXPECT_EQ(memory.hirom, 1);
    EXPECT_EQ(cpu.interleave_tried, 1);
    EXPECT_TRUE(image_is(real));
}

TEST_F(LoaderImage, SixMegabyteInterleaveIsConverted) {
    // Block 1 of the real image, which holds the header at 0xFFB0, becomes file block 0, so the
    // dump shows that header at the LoROM position.
    Bytes real = make_cart_image(cart_header(0x600000, true, 0x25, 0x02));
    std::memset(real.data() + 0x7FB0, 0, 0x50);
    std::memset(real.data() + 0x1FFB0, 0, 0x50);  // lands at the dump's HiROM header position
    uint32_t table[MAX_INTERLEAVE_BLOCKS];
    uint32_t count = six_megabyte_table(table);
    Bytes dump(real.size());
    for (uint32_t p = 0; p < count; ++p) std::memcpy(dump.data() + table[p] * 0x8000, real.data() + p * 0x8000, 0x8000);
    LoadOutcome outcome = load_image_file(dump);
    ASSERT_EQ(outcome.result, 1);
    EXPECT_NE(outcome.output.find("ROM image is in interleaved format - converting..."), std::string::npos);
    EXPECT_EQ(memory.hirom, 1);
    EXPECT_TRUE(image_is(real));
    // The extended HiROM layout of this order: banks $C0-$FF start at 2 MB.
    EXPECT_EQ(read_target(0xC00000), memory.rom + 0x200000);
    EXPECT_EQ(read_target(0x400000), memory.rom);
}

TEST_F(LoaderImage, AFalseInterleaveGuessIsRetriedOnceAndRemembered) {
    HeaderFields fields;
    fields.map_mode = 0x21;  // LoROM header claiming HiROM: a candidate
    fields.size = 0x100000;
    Bytes image = make_cart_image(fields);
    // A second header in the upper half makes the converted image look worse.
    write_header(image, 0x80000 + 0x7FB0, fields);
    // A half swap of 32 blocks brings file block 16 to block 0, so this header lands at 0x7FB0,
    // while the first one moves from there to 0xFFB0.
    set_valid_checksum(image, 0x80000 + 0x7FB0);
    LoadOutcome outcome = load_image_file(image);
    ASSERT_EQ(outcome.result, 1);
    EXPECT_NE(outcome.output.find("ROM lied about its type! Trying again."), std::string::npos);
    // The setting outlives this load. That is why the dump loaded next, which
    // InterleavedHiRomIsConverted sees converted, is left as it is.
    EXPECT_EQ(settings.force_not_interleaved, 1);
    EXPECT_EQ(memory.lorom, 1);
    EXPECT_TRUE(image_is(image));
    // Later loads in the same run no longer convert.
    outcome = load_image_file(half_swap_interleave(hirom_image()));
    EXPECT_EQ(outcome.output.find("converting"), std::string::npos);
}

TEST_F(LoaderImage, TitlesThatAreNeverConverted) {
    // Each header would make a conversion candidate; the title keeps it LoROM.
    for (const char* title : {"TREASURE HUNTER G", "YUYU NO QUIZ DE GO!GO!", "SP MOMOTAROU DENTETSU2"}) {
        HeaderFields fields = cart_header(0x80000, false, 0x21, 0x02, title);
        // The title field holds 21 bytes, so the 22nd character falls on the map mode byte after
        // it: '!' is 0x21 and '2' is 0x32.
        if (std::strlen(title) == 22) fields.map_mode = static_cast<uint8_t>(title[21]);  // its last byte
        LoadOutcome outcome = load_image_file(make_cart_image(fields));
        EXPECT_EQ(outcome.output.find("converting"), std::string::npos) << title;
        EXPECT_EQ(memory.lorom, 1) << title;
    }
}

TEST_F(LoaderImage, RegionOptionTurnsOffTheTitleExceptions) {
    // The title and mode byte are those of the test above, since '!' is 0x21; only the forced
    // region differs, and it lets the conversion go ahead.
    HeaderFields fields = cart_header(0x80000, false, '!', 0x02, "YUYU NO QUIZ DE GO!GO!");
    settings.force_pal = 1;
    LoadOutcome outcome = load_image_file(make_cart_image(fields));
    EXPECT_NE(outcome.output.find("converting"), std::string::npos);
    EXPECT_NE(outcome.output.find("TV: PAL"), std::string::npos);
}

TEST_F(LoaderImage, WrestlemaniaHalvesAreReordered) {
    Bytes file(0x100000);
    // The bytes of a 32 KB block hold its number, so the first byte of a block tells where it came
    // from.
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i >> 15);
    HeaderFields fields;
    fields.hirom = true;
    fields.title = "WWF SUPER WRESTLEMANI";
    fields.map_mode = 'A';
    // The header goes into block 1, which the reordering puts first, so it ends up at the LoROM
    // position 0x7FB0. The title fills its 21 bytes and the mode byte 'A' completes the name.
    write_header(file, 0xFFB0, fields);
    ASSERT_EQ(load_image_file(file).result, 1);
    EXPECT_EQ(memory.lorom, 1);
    EXPECT_EQ(memory.rom[0], 1);         // old odd block 1 first
    EXPECT_EQ(memory.rom[0x8000], 3);
    EXPECT_EQ(memory.rom[0x80000], 0);   // then the even blocks
    EXPECT_EQ(memory.rom[0x88000], 2);
}

TEST_F(LoaderImage, DaikaijyuImageIsRotated) {
    Bytes file(0x500000);
    // The megabytes are numbered 0x10 to 0x14. The fifth, with the title, has to come first, so
    // the title moves from 0x40FFC0 to 0xFFC0 and the old first megabyte to 0x100000.
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(0x10 + (i >> 20));
    std::memcpy(file.data() + 0x40FFC0, "DAIKAIJYUMONOGATARI2", 20);
    std::memcpy(file.data() + 0x40FFB0, "18AE6J", 6);
    ASSERT_EQ(load_image_file(file).result, 1);
    EXPECT_EQ(memory.image_size, 0x500000u);
    EXPECT_EQ(memory.rom[0], 0x14);
    EXPECT_EQ(memory.rom[0x100000], 0x10);
    EXPECT_EQ(0, std::memcmp(memory.rom + 0xFFC0, "DAIKAIJYUMONOGATARI2", 20));
}

TEST_F(LoaderImage, LateBitSwapCorrection) {
    Bytes image(0x8000 * 8);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i >> 15);
    ASSERT_EQ(load_image_file(image).result, 1);
    // Capture starts after the load, so the message can only come from deinterleave_rom, which
    // works on the image already in memory.
    testing::internal::CaptureStdout();
    deinterleave_rom();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("ROM image is in interleaved format - converting..."), std::string::npos);
    // Bits 1-2 and 3-4 of the block number change places: block 2 <- 8 (beyond 8 blocks: stays).
    const uint8_t expected[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(memory.rom[p * 0x8000], expected[p]) << p;

    // The swap changes bits 1 to 4 of the block number, so with 32 blocks each source lies inside
    // the image and the full exchange can be seen.
    Bytes big(0x8000 * 32);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i >> 15);
    ASSERT_EQ(load_image_file(big).result, 1);
    testing::internal::CaptureStdout();
    deinterleave_rom();
    testing::internal::GetCapturedStdout();
    for (uint32_t p = 0; p < 32; ++p) {
        // Bit 0 and the bits above 4 stay. For block 6 the three terms are 0, 0 and 24, for block
        // 8 they are 0, 2 and 0, so the sources are 24 and 2.
        uint32_t source = (p & ~0x1Eu) | ((p >> 2) & 6) | ((p << 2) & 0x18);
        EXPECT_EQ(memory.rom[p * 0x8000], source) << p;
    }
}

TEST_F(LoaderImage, SingleBlockImageIsLeftAlone) {
    Bytes image(0x8000, 0x2A);
    ASSERT_EQ(load_image_file(image).result, 1);
    testing::internal::CaptureStdout();
    // For a single block bit_swap_table returns 0, so nothing moves, but the cartridge line is
    // still printed. Its title consists of 0x2A bytes, which are asterisks.
    deinterleave_rom();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(image_is(image));
    EXPECT_NE(output.find("\"*********************\" [bad checksum]"), std::string::npos) << output;
}

TEST_F(LoaderImage, PermutationTables) {
    uint32_t table[MAX_INTERLEAVE_BLOCKS];
    ASSERT_EQ(half_swap_table(0x40000, table), 8u);
    // table[p] is the file block that belongs at p: even entries point into the upper half, odd
    // ones into the lower.
    const uint32_t half[8] = {4, 0, 5, 1, 6, 2, 7, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table[i], half[i]);
    // 192 blocks are 6 MB. The first 64 are half-swapped among themselves, the other 128 likewise
    // from block 64 on: entry 191 is odd, so it is 64 + 63 = 127.
    ASSERT_EQ(six_megabyte_table(table), 192u);
    EXPECT_EQ(table[0], 32u);
    EXPECT_EQ(table[1], 0u);
    EXPECT_EQ(table[64], 128u);
    EXPECT_EQ(table[65], 64u);
    EXPECT_EQ(table[191], 127u);
    EXPECT_EQ(bit_swap_table(0x8000, table), 0u);
    // The count is rounded up to a power of two, 5 blocks to 8 and 65 to 128. The calls share one
    // array, so the entries checked below belong to the last of them.
    EXPECT_EQ(bit_swap_table(0x8000 * 5, table), 8u);
    EXPECT_EQ(bit_swap_table(0x8000 * 65, table), 128u);
    EXPECT_EQ(table[2], 8u);
    EXPECT_EQ(table[8], 2u);
    EXPECT_EQ(table[6], 24u);
}
