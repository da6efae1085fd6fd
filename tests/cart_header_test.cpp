// Cartridge header decoding: the information line, chips, region, battery-RAM
// size, checksum and CRC-32 for small generated images.
#include <gtest/gtest.h>
#include <cstring>
#include "core/cartridge_header.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "tests/support/cart_loading.h"

namespace {

// Each test builds a small cartridge image from HeaderFields, hands it to the core and compares
// what the core decoded with values written out by hand. Some tests go through load_image_file,
// which gives a result and the printed output, others through init_image, which takes the bytes
// and the HiROM choice directly. The decoded state lands in the shared settings, memory and cpu
// objects, so the checks must follow the load they belong to. SetUp prepares those objects before
// each test, but not between the rows of a table.
class CartHeader : public testing::Test {
protected:
    void SetUp() override { prepare_core_for_cartridge_tests(); }
    ScratchFolder folder;
};

// Cuts from the first double quote, which opens the title, up to but not including the newline.
// Output without a quote gives an empty string. With no newline after the quote, end is npos and
// the substring runs to the end of the output.
std::string info_line_of(const std::string& output) {
    size_t start = output.find('"');
    if (start == std::string::npos) return "";
    size_t end = output.find('\n', start);
    return output.substr(start, end - start);
}

// Works bit by bit with no table, so the expected value owes nothing to the core's own CRC code.
// An empty buffer gives 0, the complement of the starting value.
uint32_t bitwise_crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the reflected
        // polynomial is XORed in only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

struct HeaderCase {
    const char* name;
    HeaderFields fields;
    const char* line;  // the information line expected
    // Compared as exact values with the settings flags, so a row lists 0 for each chip that must
    // stay off. pal also selects the expected frame rate.
    uint8_t superfx, dsp1, sa1, sdd1, srtc, c4, pal;
    // The battery-RAM size minus one, for example 0x7FF for 2 KB, or 0 when there is no RAM.
    uint32_t sram_mask;
};

// Adds the size codes, region and checksum state to what cart_header fills in. The title comes
// third here but last in cart_header, so keep the two orders apart. Passing false for checksum
// produces the rows that print "[bad checksum]".
HeaderFields header(uint32_t size, bool hirom, const char* title, uint8_t map, uint8_t type, uint8_t rom_code,
                  uint8_t sram_code, uint8_t region, bool checksum = true) {
    HeaderFields s = cart_header(size, hirom, map, type, title);
    s.rom_size_code = rom_code;
    s.sram_size_code = sram_code;
    s.region = region;
    s.valid_checksum = checksum;
    return s;
}

}  // namespace

TEST_F(CartHeader, InformationLineAndChips) {
    // The printed ROM size follows the size code, not the image: "corrupt sizes" has the same
    // 0x80000 bytes as the 4Mbits rows. Map byte 0x31 prints as mode 21, since the FastROM bit
    // 0x10 is left out. The SuperFX rows expect 64Kb although RAM code 5 otherwise means 32 KB.
    // Two rows share type 0xF3, and only the one with the C4 title expects has_c4.
    const HeaderCase cases[] = {
        {"plain LoROM with battery", header(0x80000, false, "KESTREL TEST CART", 0x20, 0x02, 0x09, 0x01, 1),
         "\"KESTREL TEST CART\" [checksum ok] LoROM, 4Mbits, Type: ROM+RAM+BAT, Mode: 20, TV: NTSC, S-RAM: 2Kb, "
         "ROMId: KTST Company: 01",
         0, 0, 0, 0, 0, 0, 0, 0x7FF},
        {"bad checksum, no RAM", header(0x80000, false, "KESTREL", 0x20, 0x00, 0x09, 0x00, 0, false),
         "\"KESTREL\" [bad checksum] LoROM, 4Mbits, Type: ROM only, Mode: 20, TV: NTSC, S-RAM: 0Kb, ROMId: KTST "
         "Company: 01",
         0, 0, 0, 0, 0, 0, 0, 0},
        {"SuperFX shows 64Kb", header(0x100000, false, "FX CART", 0x20, 0x13, 0x0A, 0x05, 1),
         "\"FX CART\" [checksum ok] LoROM, 8Mbits, Type: ROM+SuperFX, Mode: 20, TV: NTSC, S-RAM: 64Kb, ROMId: KTST "
         "Company: 01",
         1, 0, 0, 0, 0, 0, 0, 0xFFFF},
        {"SuperFX with battery", header(0x100000, false, "FX CART", 0x20, 0x15, 0x0A, 0x05, 1),
         "\"FX CART\" [checksum ok] LoROM, 8Mbits, Type: ROM+RAM+BAT+SuperFX, Mode: 20, TV: NTSC, S-RAM: 64Kb, "
         "ROMId: KTST Company: 01",
         1, 0, 0, 0, 0, 0, 0, 0xFFFF},
        {"HiROM FastROM DSP-1 PAL", header(0x100000, true, "HI CART", 0x31, 0x03, 0x0A, 0x00, 2),
         "\"HI CART\" [checksum ok] HiROM, 8Mbits, Type: ROM+DSP1, Mode: 21, TV: PAL, S-RAM: 0Kb, ROMId: KTST "
         "Company: 01",
         0, 1, 0, 0, 0, 0, 1, 0},
        {"HiROM S-DD1", header(0x100000, true, "SDD1 CART", 0x21, 0x43, 0x0A, 0x03, 1),
         "\"SDD1 CART\" [checksum ok] HiROM, 8Mbits, Type: ROM+S-DD1, Mode: 21, TV: NTSC, S-RAM: 8Kb, ROMId: KTST "
         "Company: 01",
         0, 0, 0, 1, 0, 0, 0, 0x1FFF},
        {"LoROM S-DD1 without packs", header(0x100000, false, "SDD1 LOROM", 0x22, 0x43, 0x0A, 0x03, 1),
         "\"SDD1 LOROM\" [checksum ok] LoROM, 8Mbits, Type: ROM+S-DD1, Mode: 22, TV: NTSC, S-RAM: 8Kb, ROMId: "
         "KTST Company: 01",
         0, 0, 0, 1, 0, 0, 0, 0x1FFF},
        {"S-RTC", header(0x100000, true, "RTC CART", 0x21, 0x55, 0x0A, 0x03, 0),
         "\"RTC CART\" [checksum ok] HiROM, 8Mbits, Type: ROM+RAM+BAT+S-RTC, Mode: 21, TV: NTSC, S-RAM: 8Kb, ROMId: "
         "KTST Company: 01",
         0, 0, 0, 0, 1, 0, 0, 0x1FFF},
        {"custom chip", header(0x80000, false, "CUSTOM", 0x20, 0xF3, 0x09, 0x00, 1),
         "\"CUSTOM\" [checksum ok] LoROM, 4Mbits, Type: ROM+CoPro-Custom, Mode: 20, TV: NTSC, S-RAM: 0Kb, ROMId: "
         "KTST Company: 01",
         0, 0, 0, 0, 0, 0, 0, 0},
        {"C4 title", header(0x100000, false, "MEGAMAN X2", 0x20, 0xF3, 0x0A, 0x00, 1),
         "\"MEGAMAN X2\" [checksum ok] LoROM, 8Mbits, Type: ROM+CoPro-Custom, Mode: 20, TV: NTSC, S-RAM: 0Kb, ROMId: "
         "KTST Company: 01",
         0, 0, 0, 0, 0, 1, 0, 0},
        {"SA-1", header(0x100000, false, "SA1 CART", 0x23, 0x35, 0x0A, 0x03, 0),
         "\"SA1 CART\" [checksum ok] LoROM, 8Mbits, Type: ROM+RAM+BAT+SA-1, Mode: 23, TV: NTSC, S-RAM: 8Kb, ROMId: "
         "KTST Company: 01",
         0, 0, 1, 0, 0, 0, 0, 0x1FFF},
        {"corrupt sizes", header(0x80000, false, "ODD SIZES", 0x20, 0x02, 0x05, 0x11, 1),
         "\"ODD SIZES\" [checksum ok] LoROM, Corrupt, Type: ROM+RAM+BAT, Mode: 20, TV: NTSC, S-RAM: Corrupt, ROMId: "
         "KTST Company: 01",
         0, 0, 0, 0, 0, 0, 0, 0x1FFFF},
    };
    // The rows share one SetUp, so a flag left over from an earlier load shows up here:
    // has_superfx still at 1 would fail the DSP-1 row that follows the SuperFX ones.
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOutcome outcome = load_image_file(make_cart_image(c.fields));
        // A failed load ends the whole test, because the checks below would read state that does
        // not belong to this row.
        ASSERT_EQ(outcome.result, 1) << outcome.output;
        EXPECT_EQ(info_line_of(outcome.output), c.line);
        EXPECT_EQ(settings.has_superfx, c.superfx);
        EXPECT_EQ(settings.has_dsp1, c.dsp1);
        EXPECT_EQ(settings.has_sa1, c.sa1);
        EXPECT_EQ(settings.has_sdd1, c.sdd1);
        EXPECT_EQ(settings.has_srtc, c.srtc);
        EXPECT_EQ(settings.has_c4, c.c4);
        EXPECT_EQ(settings.pal_timing, c.pal);
        EXPECT_EQ(memory.frames_per_second, c.pal ? 50u : 60u);
        EXPECT_EQ(cpu.sram_mask, c.sram_mask);
        // The CRC covers image_size bytes of memory.rom as they stand after the load, so anything
        // the core places beyond the image must not enter it.
        EXPECT_EQ(memory.image_crc32, bitwise_crc32(memory.rom, memory.image_size));
    }
}

TEST_F(CartHeader, TitlesAreTrimmedAndMadePrintable) {
    struct TitleCase {
        std::string raw;
        const char* title;
    };
    // The second row has exactly 21 characters, so nothing may be cut from a full title. The last
    // row passes its length of 9 explicitly, since a plain literal would end at the embedded zero
    // byte.
    const TitleCase cases[] = {
        {"SHORT", "SHORT"},
        {"ALL TWENTY ONE CHARS!", "ALL TWENTY ONE CHARS!"},
        {std::string(21, ' '), ""},
        {std::string(21, '\xFF'), "?????????????????????"},
        {"KANA \xB0 MARK", "KANA ? MARK"},
        {std::string("EARLY\0END", 9), "EARL"},
    };
    for (const TitleCase& c : cases) {
        HeaderFields fields;
        fields.title = c.raw;
        std::string output = init_image(make_cart_image(fields), false);
        EXPECT_STREQ(memory.rom_title, c.title) << output;
        // The closing quote is part of the search, so trailing spaces left in the printed title
        // would fail even if the stored title were right.
        EXPECT_NE(output.find(std::string("\"") + c.title + "\""), std::string::npos) << output;
    }
}

TEST_F(CartHeader, UnprintableCodesShowAsQuestionMarks) {
    HeaderFields fields;
    // The explicit lengths matter: the maker code starts with a zero byte and would otherwise
    // become an empty string. The bytes lie on both sides of printable ASCII, with 0x7F just above
    // its last character, and Z shows that a printable neighbour is kept.
    fields.game_code = std::string("\x01\x02\xC0Z", 4);
    fields.maker_code = std::string("\0\x7F", 2);
    std::string output = init_image(make_cart_image(fields), false);
    EXPECT_STREQ(memory.game_code, "???Z");
    EXPECT_STREQ(memory.maker_code, "??");
    EXPECT_NE(output.find("ROMId: ???Z Company: ??"), std::string::npos) << output;
}

TEST_F(CartHeader, ChecksumMirrorsTheTailOfOddSizes) {
    // One power of two, 2 MB plus 1 MB, 2 MB plus 512 KB, and an image of only 8 KB.
    for (uint32_t size : {0x80000u, 0x300000u, 0x280000u, 0x2000u}) {
        HeaderFields fields;
        fields.size = size;
        Bytes image = make_cart_image(fields);
        init_image(image, false);
        EXPECT_EQ(compute_image_checksum(memory), reference_checksum(image)) << size;
    }
    // 3 MB: the last megabyte counts twice.
    Bytes image(0x300000, 0);
    // The byte at 0 lies in the first 2 MB and counts once, the one at 0x200000 lies in the
    // repeated part: 1 + 2 * 1 = 3. A plain sum without the repeat would give 2.
    image[0] = 1;
    image[0x200000] = 1;
    init_image(image, false);
    EXPECT_EQ(compute_image_checksum(memory), 3u);
}

// The size is 1024 << code, so code 5 gives 32 KB and mask 0x7FFF, and from code 7 on it stays at
// 128 KB. Code 0 means no RAM, not 1 KB. The large codes are there because an unlimited shift
// would reach 64 MB at 16 and 2 GB at 21, and would overflow 32 bits at 31.
TEST_F(CartHeader, BatteryRamSizeCodesStayInsideTheBuffer) {
    const struct {
        uint8_t code;
        uint32_t mask;
    } cases[] = {{0, 0}, {1, 0x7FF}, {3, 0x1FFF}, {5, 0x7FFF}, {6, 0xFFFF}, {7, 0x1FFFF}, {8, 0x1FFFF},
                 {16, 0x1FFFF}, {21, 0x1FFFF}, {31, 0x1FFFF}, {0xFF, 0x1FFFF}};
    for (const auto& c : cases) {
        HeaderFields fields;
        fields.sram_size_code = c.code;
        init_image(make_cart_image(fields), false);
        // The cast prints the code as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(cpu.sram_mask, c.mask) << int(c.code);
        EXPECT_LE(battery_ram_size(memory.sram_size_code), SRAM_BUFFER_SIZE);
    }
}

TEST_F(CartHeader, ForcedRegionOverridesTheHeader) {
    HeaderFields fields;
    fields.region = 2;
    settings.force_ntsc = 1;
    init_image(make_cart_image(fields), false);
    EXPECT_EQ(settings.pal_timing, 0);
    // The first override is cleared before the other is set, so each half tests one flag alone
    // against a header that says the opposite.
    settings.force_ntsc = 0;
    fields.region = 1;
    settings.force_pal = 1;
    init_image(make_cart_image(fields), false);
    EXPECT_EQ(settings.pal_timing, 1);
    EXPECT_EQ(memory.frames_per_second, 50u);
}
