// SuperFX plotting: PLOT then RPIX round trips over every colour mode,
// screen height and plot option, and the fixed addresses of the character
// layouts, the dither, transparency and colour rules.
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>
#include "coproc/superfx/fx_state.h"
#include "tests/support/superfx_machine.h"

namespace {

// Runs tiny SuperFX programs on an emulated machine and checks what they leave in registers and
// RAM. Where the defaults will not do, a test first writes the screen mode to $303A or the screen
// base to $3038; plot() and rpix() then go through run_pixel_program(), which loads the program
// and R0 to R3 and starts it. Results are compared with expected_pixel(), a separate model of the
// colour rules, or with the bytes in RAM, so that a mistake shared by PLOT and RPIX still shows.
constexpr uint16_t PROGRAM = 0x0100;
// R0 holds this before RPIX, so an off-screen read that writes nothing can be told from a pixel,
// which is at most 0xFF.
constexpr uint16_t UNTOUCHED = 0xBEEF;

uint8_t scmr_for(uint32_t mode, uint32_t height_code) {
    // 0x18 sets RON and RAN, without which a started program waits. The height code is split over
    // bits 2 and 5: code 3 with mode 1 gives 0x18 | 1 | 4 | 0x20 = 0x3D.
    return static_cast<uint8_t>(0x18 | mode | ((height_code & 1) << 2) | ((height_code & 2) << 4));
}

// R3 is POR (set by CMODE, since STOP clears it); R0 the colour for PLOT.
void run_pixel_program(SuperFxMachine& m, std::initializer_list<uint8_t> program, uint16_t r0, uint16_t x,
                       uint16_t y, uint8_t por) {
    m.poke(PROGRAM, program);
    m.set_reg(0, r0);
    m.set_reg(1, x);
    m.set_reg(2, y);
    m.set_reg(3, por);
    m.start(PROGRAM);
}

// FROM R3; CMODE; COLOR; PLOT; STOP
void plot(SuperFxMachine& m, uint16_t x, uint16_t y, uint8_t colour, uint8_t por) {
    // CMODE uses up the FROM prefix, so COLOR takes its value from R0. It follows CMODE because
    // POR also governs what COLOR stores.
    run_pixel_program(m, {0xB3, 0x3D, 0x4E, 0x4E, 0x4C, 0x00, 0x01}, colour, x, y, por);
}

// FROM R3; CMODE; RPIX; STOP
uint16_t rpix(SuperFxMachine& m, uint16_t x, uint16_t y, uint8_t por) {
    run_pixel_program(m, {0xB3, 0x3D, 0x4E, 0x3D, 0x4C, 0x00, 0x01}, UNTOUCHED, x, y, por);
    return m.reg(0);
}

struct Pixel {
    uint16_t x, y;
    uint8_t colour;
};

std::vector<Pixel> sample_pixels() {
    std::vector<Pixel> pixels;
    // Rows and columns sit on both sides of character edges (7 and 8), and the rows also straddle
    // the screen heights 128, 160 and 192. No position repeats, so later plots cannot replace an
    // expected colour.
    for (uint16_t y : {0, 1, 7, 8, 15, 16, 100, 127, 128, 159, 160, 191, 192, 200, 255})
        for (uint16_t x : {0, 1, 6, 7, 8, 9, 63, 64, 127, 128, 129, 200, 254, 255})
            pixels.push_back({x, y, static_cast<uint8_t>((x * 7 + y * 13) % 256)});
    return pixels;
}

// What RPIX must read back for a pixel plotted once onto a cleared screen.
uint16_t expected_pixel(const Pixel& p, uint32_t mode, uint32_t height, uint8_t por) {
    if (p.y >= height) return UNTOUCHED;
    uint8_t colour = p.colour;
    // Dithering picks the high nibble where x ^ y is odd: colour 0xA7 at (9, 8) becomes 0x0A. The
    // shift comes before the transparency test, which therefore sees the chosen nibble.
    if (mode != 3 && (por & 0x02) && ((p.x ^ p.y) & 1)) colour = static_cast<uint8_t>(colour >> 4);
    bool drawn = true;
    if (!(por & 0x01)) drawn = (mode == 3 && (por & 0x10)) ? colour != 0 : (colour & 0x0F) != 0;
    const uint8_t mask = mode == 0 ? 0x03 : (mode == 3 ? 0xFF : 0x0F);
    return drawn ? (colour & mask) : 0;
}

TEST(SuperFxPlot, RoundTripsForEveryModeHeightAndOption) {
    const std::vector<Pixel> pixels = sample_pixels();
    for (uint32_t mode = 0; mode < 4; ++mode) {
        for (uint32_t code = 0; code < 4; ++code) {
            for (const uint8_t por : {0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " height code " << code << " POR " << int(por));
                SuperFxMachine m;
                m.write(0x303A, scmr_for(mode, code));
                m.write(0x3038, 0x04);  // screen at 4 KB
                // POR bit 4 overrides the height in SCMR; otherwise codes 0 to 3 give 128, 160,
                // 192 and 256 lines.
                const uint32_t height = (por & 0x10) ? 256 : (code == 3 ? 256 : 128 + 32 * code);
                for (const Pixel& p : pixels) plot(m, p.x, p.y, p.colour, por);
                int wrong = 0;
                for (const Pixel& p : pixels) {
                    const uint16_t got = rpix(m, p.x, p.y, por);
                    const uint16_t want = expected_pixel(p, mode, height, por);
                    if (got != want && ++wrong <= 3)
                        ADD_FAILURE() << "(" << p.x << ", " << p.y << "): " << got << " instead of " << want;
                }
                EXPECT_EQ(wrong, 0);
                // With 64-byte characters and 256 lines the screen fills 32 * 32 * 64 = 65536
                // bytes, so the 4 KB base has to be pulled back to 0 to stay below 0x10000.
                for (uint32_t i = 0x10000; i < m.ram.size(); ++i) ASSERT_EQ(m.ram[i], 0) << "RAM past the bank at " << i;
            }
        }
    }
}

struct AddressCase {
    const char* name;
    uint32_t mode, height_code;
    uint8_t por;
    uint16_t x, y;
    uint32_t offset;  // from the screen base
    uint32_t planes;
};

// One set bit per plane for colour all-ones.
TEST(SuperFxPlot, CharacterLayoutAddresses) {
    // The column layouts number characters downwards, so for height 160 the pixel (8, 9) is in
    // character 1 * 20 + 1 = 21; at 32 bytes each that is 672, plus 2 for row 1.
    const AddressCase cases[] = {
        {"height 128, 2 bits: column 1 holds characters 16-31", 0, 0, 0, 8, 0, 0x100, 2},
        {"height 160, 4 bits", 1, 1, 0, 8, 9, 640 + 32 + 2, 4},
        {"OBJ layout, 2 bits: character 768", 0, 0, 0x10, 128, 128, 0x3000, 2},
        {"height 256 from SCMR, 4 bits: character 256 + 16", 1, 3, 0, 128, 8, (256 + 16) * 32, 4},
        {"8 bits, height 192: planes up to 49", 3, 2, 0, 9, 3, 1 * 24 * 64 + 6, 8},
        {"colour mode 2 spaces characters as mode 3", 2, 0, 0, 8, 0, 16 * 64, 4},
    };
    // Two planes share each 16-byte block as alternate bytes, two per row; the next pair starts 16
    // bytes on.
    constexpr uint32_t PLANE_OFFSETS[8] = {0, 1, 16, 17, 32, 33, 48, 49};
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        SuperFxMachine m;
        m.write(0x303A, scmr_for(c.mode, c.height_code));
        m.write(0x3038, 0x02);
        plot(m, c.x, c.y, 0xFF, static_cast<uint8_t>(c.por | 0x01));
        const uint32_t base = 0x800;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (c.x & 7));
        uint32_t set_bytes = 0;
        for (uint32_t i = 0; i < 0x10000; ++i) set_bytes += m.ram[i] != 0;
        // The count rules out stores at other addresses in the first 64 KB, which the per-plane
        // checks below would not notice.
        EXPECT_EQ(set_bytes, c.planes);
        for (uint32_t p = 0; p < c.planes; ++p) EXPECT_EQ(m.ram[base + c.offset + PLANE_OFFSETS[p]], bit) << p;
    }
}

TEST(SuperFxPlot, OffTheScreenNothingIsDrawnButR1Advances) {
    SuperFxMachine m;
    plot(m, 5, 128, 0x03, 0);
    EXPECT_EQ(m.reg(1), 6);
    for (uint32_t i = 0; i < 0x10000; ++i) ASSERT_EQ(m.ram[i], 0);
    plot(m, 256, 0, 0x03, 0);  // x wraps every 256 pixels
    EXPECT_EQ(m.ram[0], 0x80);
    EXPECT_EQ(m.ram[1], 0x80);
}

TEST(SuperFxPlot, TransparencyDitherAndTheOpaqueOption) {
    SuperFxMachine m;
    m.write(0x303A, scmr_for(1, 0));
    // A visible colour goes first, so that the transparent plot has something it could wrongly
    // erase.
    plot(m, 0, 0, 0x0F, 0);
    plot(m, 0, 0, 0x10, 0);  // low nibble 0: transparent
    EXPECT_EQ(rpix(m, 0, 0, 0), 0x0F);
    plot(m, 0, 0, 0x10, 0x01);  // drawn as colour 0
    EXPECT_EQ(rpix(m, 0, 0, 0), 0);

    m.write(0x303A, scmr_for(0, 0));
    plot(m, 2, 2, 0x21, 0x02);
    plot(m, 3, 2, 0x21, 0x02);
    EXPECT_EQ(rpix(m, 2, 2, 0), 1) << "(x ^ y) even: low nibble";
    EXPECT_EQ(rpix(m, 3, 2, 0), 2) << "(x ^ y) odd: high nibble";

    m.write(0x303A, scmr_for(3, 0));
    plot(m, 9, 9, 0xF0, 0x00);
    EXPECT_EQ(rpix(m, 9, 9, 0), 0) << "8 bits without POR bit 4: the low nibble decides";
    plot(m, 9, 9, 0xF0, 0x10);
    EXPECT_EQ(rpix(m, 9, 9, 0x10), 0xF0) << "with POR bit 4 the whole byte decides";
}

TEST(SuperFxPlot, RpixWritesR0WhateverThePrefixAndSetsZeroOnlyIn8Bits) {
    SuperFxMachine m;
    m.write(0x303A, scmr_for(3, 0));
    m.poke(PROGRAM, {0x13, 0x3D, 0x4C, 0x00, 0x01});  // TO R3; RPIX
    m.set_reg(0, 0x1234);
    m.set_reg(3, 0x5678);
    m.start(PROGRAM);
    EXPECT_EQ(m.reg(0), 0);
    EXPECT_EQ(m.reg(3), 0x5678);
    EXPECT_NE(m.sfr() & SFR_Z, 0);

    m.write(0x303A, scmr_for(1, 0));
    // Clears the Z left by the 8-bit run. The 4-bit pixel is also 0, so Z would be set again if
    // RPIX touched it here.
    m.write(0x3030, 0);
    m.start(PROGRAM);
    EXPECT_EQ(m.sfr() & SFR_Z, 0) << "4 bits leave Z";
}

TEST(SuperFxPlot, ColorAndGetcFollowThePlotOptions) {
    struct Case {
        uint8_t por, colr_before, value, colr_after;
    };
    // POR bit 2 copies the source's high nibble into the low one, 0x5A to 0x55; bit 3 keeps the
    // high nibble COLR already had, 0x30 and 0xA giving 0x3A. With both, 0x30 and 0x5 give 0x35.
    const Case cases[] = {
        {0x00, 0x30, 0x5A, 0x5A},
        {0x04, 0x30, 0x5A, 0x55},
        {0x08, 0x30, 0x5A, 0x3A},
        {0x0C, 0x30, 0x5A, 0x35},
    };
    for (const Case& c : cases) {
        for (const bool from_rom : {false, true}) {
            SCOPED_TRACE(testing::Message() << "POR " << int(c.por) << (from_rom ? " GETC" : " COLOR"));
            SuperFxMachine m;
            m.rom[0x200040] = c.value;  // ROM buffer at R14 = $40 of bank 0's LoROM view
            // IBT R0, #colr; COLOR; FROM R3; ALT1; CMODE; IBT R0, #value; COLOR or GETC
            m.poke(PROGRAM, {0xA0, c.colr_before, 0x4E, 0xB3, 0x3D, 0x4E, 0xA0, c.value,
                             static_cast<uint8_t>(from_rom ? 0xDF : 0x4E), 0x00, 0x01});
            m.set_reg(3, c.por);
            m.set_reg(14, 0x40);
            m.start(PROGRAM);
            EXPECT_EQ(fx.colr, c.colr_after);
        }
    }
}

TEST(SuperFxPlot, TablesFollowTheBaseAndCmodeSwitchesLayoutAtOnce) {
    SuperFxMachine m;
    plot(m, 0, 0, 0x01, 0);
    EXPECT_EQ(m.ram[0], 0x80);
    m.write(0x3038, 0x08);  // SCBR alone moves the screen to 8 KB
    plot(m, 0, 0, 0x01, 0);
    EXPECT_EQ(m.ram[0x2000], 0x80);

    // COLOR 0; SCMR says 128 lines, CMODE's bit 4 gives the OBJ layout for the next
    // pixel in the same program; clearing it returns to 128 lines.
    m.write(0x3038, 0);
    // R1 goes from 8 to 9 with PLOT and to 10 with INC R1, so the second pixel is x = 10, whose
    // bit 0x80 >> 2 = 0x20 is the one cleared from 0xFF.
    m.poke(PROGRAM, {0x4E, 0xB3, 0x3D, 0x4E, 0x4C, 0xB4, 0x3D, 0x4E, 0xD1, 0x4C, 0x00, 0x01});
    m.set_reg(0, 0);
    m.set_reg(3, 0x11);  // OBJ, opaque
    m.set_reg(4, 0x01);
    m.set_reg(1, 8);
    m.set_reg(2, 0);
    // Colour 0 shows only against set bits. The program is not in this RAM, so filling it here
    // does not erase it.
    std::fill(m.ram.begin(), m.ram.end(), 0xFF);
    m.start(PROGRAM);
    EXPECT_EQ(m.ram[0x10], 0x7F) << "OBJ layout: character 1 at 16 bytes";
    EXPECT_EQ(m.ram[0x100], 0xDF) << "128 lines: column 1 at 0x100, pixel 10";
}

TEST(SuperFxPlot, TheScreenIsPulledBackInsideRam) {
    SuperFxMachine m;
    m.write(0x303A, scmr_for(3, 2));  // 8 bits, 192 lines: 48 KB
    // 0xFF asks for 0x3FC00, far past 64 KB; the 0xC000-byte screen can start no higher than
    // 0x4000.
    m.write(0x3038, 0xFF);
    plot(m, 0, 0, 0x01, 0);
    EXPECT_EQ(fx.screen_base, 0x10000u - 192 / 8 * 64 * 32);
    EXPECT_EQ(m.ram[fx.screen_base], 0x80);
}

}  // namespace
