// The C4's drawing commands: sprites from object records and ROM shapes,
// scale-rotate and scale of a 4 bpp bitmap, the wave, the trapezoid
// bounds, the projected lines and the wireframe, each against outputs
// worked out from their rules.
#include "tests/support/c4_fixture.h"

namespace {

struct RomBytes {
    uint32_t offset;
    std::vector<uint8_t> bytes;
};

struct DrawCase {
    const char* name;
    std::vector<RomBytes> rom;
    std::vector<C4Bytes> preset;
    uint8_t command;  // 0x00 runs the sub-command in $7F4D
    std::vector<C4Bytes> expected;
};

class C4Drawing : public C4Fixture {
protected:
    void run_cases(const std::vector<DrawCase>& cases) {
        for (const DrawCase& c : cases) {
            std::vector<uint8_t> rom(0x8000, 0);
            for (const RomBytes& r : c.rom) std::copy(r.bytes.begin(), r.bytes.end(), rom.begin() + r.offset);
            set_image(rom);
            c4_reset();
            preset(c.preset);
            run(c.command);
            expect_bytes(c.expected, c.name);
        }
    }
};

std::vector<uint8_t> filled(size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

std::vector<uint8_t> repeated(const std::vector<uint8_t>& unit, size_t times) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// Object record: X, Y, attribute, character, flags, 24-bit shape address.
C4Bytes object(uint32_t k, uint16_t x, uint16_t y, uint8_t attribute, uint8_t character, uint8_t flags,
               uint32_t shape) {
    return {0x6220 + 16 * k,
            {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
             static_cast<uint8_t>(y >> 8), attribute, character, flags, static_cast<uint8_t>(shape),
             static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape >> 16)}};
}

C4Bytes sprite_setup(uint8_t first, uint8_t objects, uint16_t origin_x, uint16_t origin_y) {
    return {0x6620, {objects, static_cast<uint8_t>(origin_x), static_cast<uint8_t>(origin_x >> 8),
                     static_cast<uint8_t>(origin_y), static_cast<uint8_t>(origin_y >> 8), 0x00, first}};
}

// Two tiles at $00:8100: a 16x16 one at (8, -16), character +2; an 8x8 one
// at (-8, 4) with both flip bits, character +0x10.
const RomBytes TWO_TILES = {0x100, {0x02, 0x20, 0x08, 0xF0, 0x02, 0xC0, 0xF8, 0x04, 0x10}};

}  // namespace

TEST_F(C4Drawing, SpritesFromObjectsAndShapes) {
    run_cases({
        {"one large sprite for an empty shape",
         {},
         {{0x7F4D, {0x00}}, sprite_setup(0, 1, 0, 0), object(0, 0x0110, 0x0020, 0x30, 0x42, 0x01, 0x008000)},
         0x00,
         {{0x6000, {0x10, 0x20, 0x42, 0x31}}, {0x6200, {0x03}}, {0x6005, {0xE0}}, {0x61FD, {0xE0}}}},
        // dx = dy = 0x40; horizontal flip: -(8 + 16) and -(-8 + 8).
        {"two tiles from entry 2, flipped",
         {TWO_TILES},
         {{0x7F4D, {0x00}}, sprite_setup(2, 1, 0x0010, 0x0020), object(0, 0x0050, 0x0060, 0x40, 0x80, 0x00, 0x008100)},
         0x00,
         {{0x6000, filled(8, 0x00)},
          {0x6008, {0x28, 0x30, 0x82, 0x40, 0x40, 0x44, 0x90, 0x80}},
          {0x6011, {0xE0}},
          {0x6200, {0x20}}}},
        {"the last free entry takes one tile",
         {TWO_TILES},
         {{0x7F4D, {0x00}}, sprite_setup(127, 1, 0x0010, 0x0020),
          object(0, 0x0050, 0x0060, 0x40, 0x80, 0x00, 0x008100)},
         0x00,
         {{0x61FC, {0x28, 0x30, 0x82, 0x40}}, {0x621F, {0x80}}, {0x6200, {0x00}}}},
        // Tile 0 at x = 160 + 127, tile 1 at y = 112 + 127: both off screen.
        {"tiles off screen are skipped",
         {{0x200, {0x02, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x00}}},
         {{0x7F4D, {0x00}}, sprite_setup(0, 2, 0, 0), object(0, 0x00A0, 0x0070, 0x00, 0x00, 0x00, 0x008200),
          object(1, 0x0005, 0x0006, 0x00, 0x07, 0x00, 0x008000)},
         0x00,
         {{0x6000, {0x05, 0x06, 0x07, 0x00}}, {0x6200, {0x02}}, {0x6005, {0xE0}}}},
        // Vertical flip: -(4 + 16) and -(0 + 8); x = 0x40 - 72 = -8 sets the ninth x bit.
        {"vertical flip and a left edge",
         {{0x300, {0x02, 0x20, 0x00, 0x04, 0x00, 0x00, 0xB8, 0x00, 0x01}}},
         {{0x7F4D, {0x00}}, sprite_setup(0, 1, 0, 0), object(0, 0x0040, 0x0040, 0x80, 0x11, 0x00, 0x008300)},
         0x00,
         {{0x6000, {0x40, 0x2C, 0x11, 0x80, 0xF8, 0x38, 0x12, 0x80}}, {0x6200, {0x06}}}},
    });
}

namespace {

// An 8x8 bitmap at $6600: (0, 0) colour 15, (7, 1) colour 1, (3, 7) colour 10.
const C4Bytes SMALL_BITMAP = {0x6600, {0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0xA0, 0x00, 0x00}};
// The same bitmap as one 4 bpp character.
const C4Bytes SMALL_CHARACTER = {0x6000, {0x80, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x10, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10}};

// Scale-rotate parameters: angle, centre, width, height, the two scales.
std::vector<C4Bytes> rotate_setup(uint8_t sub, uint16_t angle, uint16_t cx, uint16_t cy, uint8_t size,
                                  uint16_t scale) {
    auto word = [](uint32_t address, uint16_t v) {
        return C4Bytes{address, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}};
    };
    return {{0x7F4D, {sub}}, word(0x7F80, angle), word(0x7F83, cx), word(0x7F86, cy), {0x7F89, {size}},
            {0x7F8C, {size}}, word(0x7F8F, scale), word(0x7F92, scale)};
}

template <typename... Extra>
std::vector<C4Bytes> with(std::vector<C4Bytes> base, Extra... extra) {
    (base.push_back(extra), ...);
    return base;
}

}  // namespace

TEST_F(C4Drawing, ScaleRotateIntoCharacters) {
    run_cases({
        {"identity", {}, with(rotate_setup(0x03, 0, 0, 0, 8, 0x1000), SMALL_BITMAP, C4Bytes{0x6005, {0xFF}},
                              C4Bytes{0x6020, {0x5A}}),
         0x00, {SMALL_CHARACTER, {0x6020, {0x5A}}}},
        // 16x16: row 8 starts the second character row, 64 bytes on; with
        // spaced rows 64 bytes further.
        {"second character row", {}, with(rotate_setup(0x03, 0, 0, 0, 16, 0x1000), C4Bytes{0x6640, {0x01}},
                                          C4Bytes{0x6080, {0x5A}}),
         0x00, {{0x6040, {0x80}}, {0x6080, {0x5A}}}},
        {"second character row, spaced", {}, with(rotate_setup(0x07, 0, 0, 0, 16, 0x1000), C4Bytes{0x6640, {0x01}},
                                                  C4Bytes{0x60FF, {0x5A, 0x5A}}),
         0x00, {{0x6040, {0x00}}, {0x6080, {0x80}}, {0x60FF, {0x00, 0x5A}}}},
        // Angle 0x80 with cx = 2: x starts at 2 * 4096 + 2 * 4096 (cx serves
        // the row term too), so destination (c, r) shows source (4 - r, c).
        {"quarter turn from the chip's start point", {},
         with(rotate_setup(0x03, 0x80, 2, 0, 8, 0x1000), C4Bytes{0x6600, {0x0F, 0x00, 0x11}},
              C4Bytes{0x6609, {0x20}}),
         0x00,
         {{0x6000, {0x80, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00}},
          {0x6010, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00}}}},
        // Angle 0x200 takes the table path: cos 32767 makes the step 4095, so
        // columns and rows 0 and 1 both show source pixel 0.
        {"angle through the tables", {}, with(rotate_setup(0x03, 0x200, 0, 0, 8, 0x1000), C4Bytes{0x6600, {0x0F}}),
         0x00, {{0x6000, {0xC0, 0xC0, 0xC0, 0xC0, 0x00}}, {0x6010, {0xC0, 0xC0, 0xC0, 0xC0, 0x00}}}},
        // 0x8000 counts as 0x7FFF: one column on is source column 7, not 8 (outside).
        {"scale bit 15 limits to 0x7FFF", {},
         with(rotate_setup(0x03, 0, 0, 0, 8, 0x8000), C4Bytes{0x6600, {0x0F, 0x00, 0x00, 0x10}},
              C4Bytes{0x661C, {0x02}}),
         0x00, {{0x6000, {0xC0, 0x80, 0x00, 0x80}}, {0x6010, {0x80, 0x80, 0x00, 0x00}}}},
    });
}

namespace {

std::vector<C4Bytes> scale_setup(uint8_t width, uint8_t height, uint16_t sx, uint16_t sy, uint16_t cx, uint16_t cy) {
    auto word = [](uint32_t address, uint16_t v) {
        return C4Bytes{address, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}};
    };
    return {{0x7F4D, {0x0B}}, word(0x7F80, cx), word(0x7F83, cy), word(0x7F86, sx), {0x7F89, {width}},
            {0x7F8C, {height}}, word(0x7F8F, sy)};
}

}  // namespace

TEST_F(C4Drawing, ScaleIntoCharacters) {
    run_cases({
        {"scale 0x100", {}, with(scale_setup(8, 8, 0x100, 0x100, 0, 0), SMALL_BITMAP, C4Bytes{0x6005, {0xFF}}), 0x00,
         {SMALL_CHARACTER}},
        // Doubled: (1, 1) lands on (2, 2); (5, 0) lands on (10, 0), outside.
        {"scale 0x200", {},
         with(scale_setup(8, 8, 0x200, 0x200, 0, 0), C4Bytes{0x6600, {0x0F, 0x00, 0x10, 0x00, 0x10}}), 0x00,
         {{0x6000, {0x80, 0x80, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00}}, {0x6010, {0x80, 0x80, 0x00, 0x00}}}},
        // x starts at 4 * 256 - 4 * 512 = -1024: column 0 lands at -4, which
        // compares as a large unsigned value and is dropped; column 2 lands on 0.
        {"left of the area is outside", {},
         with(scale_setup(8, 8, 0x200, 0x100, 4, 0), C4Bytes{0x6600, {0x0F, 0x03}}), 0x00,
         {{0x6000, {0x80, 0x80, 0x00}}, {0x6010, {0x00, 0x00, 0x00}}}},
        {"16 pixels wide", {}, with(scale_setup(16, 16, 0x100, 0x100, 0, 0), C4Bytes{0x6644, {0x01}}), 0x00,
         {{0x6060, {0x80}}}},
        // Width 255: (31, 32) is pixel 8191 and lands; (0, 33) is past 0x1FFF and does not.
        {"the 8 K pixel limit", {},
         with(scale_setup(255, 40, 0x100, 0x100, 0, 0), C4Bytes{0x75FF, {0x10}}, C4Bytes{0x766F, {0x10}}), 0x00,
         {{0x7050, {0x01}}, {0x6FF2, {0x00}}}},
    });
}

namespace {

// Pattern rows: the first character's all in plane 0, the second's in plane 1.
C4Bytes wave_patterns() {
    std::vector<uint8_t> rows = repeated({0xFF, 0x00}, 8);
    const std::vector<uint8_t> second = repeated({0x00, 0xFF}, 8);
    rows.insert(rows.end(), second.begin(), second.end());
    return {0x6A00, rows};
}

}  // namespace

TEST_F(C4Drawing, WaveOfColumnPairs) {
    run_cases({
        // v = 0: rows 0-15 clear, 16-23 the pattern, 24-39 colour 2.
        {"flat wave", {}, {{0x7F4D, {0x0C}}, wave_patterns(), {0x6000, {0xFF, 0xFF}}}, 0x00,
         {{0x6000, {0x00, 0x00}},
          {0x6400, {0xFF, 0x00}},
          {0x6410, {0x00, 0xFF}},
          {0x6600, {0x00, 0xFF}},
          {0x6610, {0x00, 0xFF}},
          {0x65E0, {0xFF, 0x00}},
          {0x65F0, {0x00, 0xFF}},
          {0x680E, {0x00, 0xFF}},
          {0x69FE, {0x00, 0xFF}},
          {0x6A00, {0xFF, 0x00}}}},
        // The first column pair one row lower: its rows shift by one.
        {"first pair raised by one", {}, {{0x7F4D, {0x0C}}, wave_patterns(), {0x6B00, {0x01}}}, 0x00,
         {{0x6400, {0x3F, 0x00}}, {0x6402, {0xFF, 0x00}}, {0x6600, {0xC0, 0x3F}}, {0x680E, {0x00, 0xFF}}}},
        // Starting at i = 0x7F, the next pair wraps to i = 0.
        {"start index from $7F83", {},
         {{0x7F4D, {0x0C}}, wave_patterns(), {0x7F83, {0x7F}}, {0x6B7F, {0x01}}}, 0x00,
         {{0x6400, {0x3F, 0x00}}, {0x6600, {0xC0, 0x3F}}}},
    });
}

namespace {

std::vector<C4Bytes> trapezoid(uint16_t origin, uint16_t base, uint16_t width, uint16_t y_top, uint16_t y_origin,
                               uint16_t angle_1, uint16_t angle_2) {
    auto word = [](uint32_t address, uint16_t v) {
        return C4Bytes{address, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}};
    };
    return {word(0x7F80, origin), word(0x7F83, y_top), word(0x7F86, base), word(0x7F89, y_origin),
            word(0x7F8C, angle_1), word(0x7F8F, angle_2), word(0x7F93, width), {0x68E1, {0xAA}}, {0x69E1, {0xAA}}};
}

}  // namespace

TEST_F(C4Drawing, TrapezoidBounds) {
    run_cases({
        // y starts at -2: two lines (1, 0), then 0x30 - 0x10 and 0x30 + 0x40 - 0x10.
        {"angles 0", {}, trapezoid(0x10, 0x30, 0x40, 0, 2, 0, 0), 0x22,
         {{0x6800, {0x01, 0x01, 0x20, 0x20}},
          {0x68E0, {0x20, 0xAA}},
          {0x6900, {0x00, 0x00, 0x60, 0x60}},
          {0x69E0, {0x60, 0xAA}}}},
        {"left edge negative", {}, trapezoid(0x40, 0x30, 0x40, 0, 0, 0, 0), 0x22, {{0x6800, {0x00}}, {0x6900, {0x30}}}},
        {"right edge past 255", {}, trapezoid(0x10, 0x30, 0x200, 0, 0, 0, 0), 0x22,
         {{0x6800, {0x20}}, {0x6900, {0xFF}}}},
        {"both past 255", {}, trapezoid(0x10, 0x200, 0x40, 0, 0, 0, 0), 0x22, {{0x6800, {0xFF}}, {0x6900, {0xFE}}}},
        {"left past 255, right inside", {}, trapezoid(0x10, 0x200, 0xFF00, 0, 0, 0, 0), 0x22,
         {{0x6800, {0xFF}}, {0x6900, {0xF0}}}},
        {"right edge negative", {}, trapezoid(0x10, 0x30, 0xFF00, 0, 0, 0, 0), 0x22,
         {{0x6800, {0x20}}, {0x6900, {0x00}}}},
        {"both negative", {}, trapezoid(0x100, 0x30, 0x40, 0, 0, 0, 0), 0x22, {{0x6800, {0x01}}, {0x6900, {0x00}}}},
        // Angle 64: sin = cos, a slope of 1.0 in 16.16: the left edge moves one per line.
        {"left edge at 45 degrees", {}, trapezoid(0x10, 0x30, 0x40, 0, 0, 64, 0), 0x22,
         {{0x6800, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25}}, {0x6905, {0x60}}}},
        // cos 0: the slope is -2^31; its product with y wraps at 32 bits.
        {"vertical right edge", {}, trapezoid(0x10, 0x30, 0x40, 0, 0, 0, 0x80), 0x22,
         {{0x6900, {0x60, 0x00, 0x60}}, {0x6800, {0x20, 0x20, 0x20}}}},
    });
}

namespace {

C4Bytes point_record(uint32_t index, uint16_t x, uint16_t y, uint16_t z) {
    std::vector<uint8_t> r(16, 0);
    r[1] = static_cast<uint8_t>(x), r[2] = static_cast<uint8_t>(x >> 8);
    r[5] = static_cast<uint8_t>(y), r[6] = static_cast<uint8_t>(y >> 8);
    r[9] = static_cast<uint8_t>(z), r[10] = static_cast<uint8_t>(z >> 8);
    return {0x6000 + 16 * index, r};
}

std::vector<C4Bytes> lines_setup(uint16_t points, uint8_t scale, std::vector<uint8_t> line_list) {
    return {{0x7F4D, {0x05}},
            {0x7F80, {static_cast<uint8_t>(points), static_cast<uint8_t>(points >> 8)}},
            {0x7F83, {0x00}},
            {0x7F86, {0x00}},
            {0x7F89, {0x00}},
            {0x7F8C, {scale}},
            {0x6B00, line_list}};
}

}  // namespace

TEST_F(C4Drawing, ProjectedPointsAndTheirLines) {
    // Point 0 at the origin sits on the eye plane (w = 0) and projects to 0.
    // Point 1 (256, 128, 149): rotated by angle 0 to (254, 126), times
    // 16 * 149 / (149 * 144): 28 and 14.
    run_cases({
        {"one line", {},
         with(lines_setup(2, 0x10, {0x01, 0x00, 0x00, 0x01}), point_record(0, 0, 0, 0),
              point_record(1, 0x100, 0x80, 0x95)),
         0x00,
         {{0x6001, {0x80, 0x00}},
          {0x6005, {0x50, 0x00}},
          {0x6011, {0x9C, 0x00}},
          {0x6015, {0x5E, 0x00}},
          {0x6600, {0x1D, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00}},
          {0x6608, {0x17, 0x00, 0x60, 0x00, 0x00, 0x40, 0x00}}}},
        {"a line between one point", {},
         with(lines_setup(2, 0x10, {0x02, 0x00, 0x00, 0x01, 0x01, 0x01}), point_record(0, 0, 0, 0),
              point_record(1, 0x100, 0x80, 0x95), C4Bytes{0x660C, {0x77}}),
         0x00,
         {{0x6600, {0x1D, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00}},
          {0x6608, {0x01, 0x00, 0x00, 0x00, 0x77, 0x00, 0x00}}}},
        {"no lines: both default records", {}, lines_setup(0, 0x10, {0x00, 0x00}), 0x00,
         {{0x6600, {0x17, 0x00, 0x60, 0x00, 0x00, 0x40, 0x00, 0x00, 0x17, 0x00, 0x60, 0x00, 0x00, 0x40, 0x00}}}},
    });
}

namespace {

// Points in ROM at $00:8010 (0, 0, 0), $00:8016 (64, 0, 0) and $00:801C
// (64, 64, 0); at angle 0 and scale 0x20 they land on (48, 48), (55, 48)
// and (55, 55) of the canvas.
const RomBytes POINTS = {0x10, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00,
                                0x00, 0x40, 0x00, 0x40, 0x00, 0x00}};

// The whole 0x900-byte canvas: zero but for the bytes given.
std::vector<uint8_t> canvas_with(std::vector<std::pair<uint32_t, uint8_t>> set) {
    std::vector<uint8_t> canvas(0x900, 0);
    for (const auto& b : set) canvas[b.first] = b.second;
    return canvas;
}

std::vector<C4Bytes> wire_setup(uint8_t command_sub, uint8_t lines) {
    return {{0x7F4D, {command_sub}}, {0x6295, {lines}}, {0x7F80, {0x00, 0x80, 0x00}},
            {0x7F86, {0x00, 0x00, 0x00}}, {0x7F90, {0x20}}};
}

}  // namespace

TEST_F(C4Drawing, WireframeLines) {
    // Row 48, pixels 48-55: canvas byte 6 * 16 + 6 * 192 = 0x4E0, at $67E0.
    run_cases({
        {"one line in colour 3", {POINTS, {0x00, {0x80, 0x10, 0x80, 0x16, 0x03}}},
         with(wire_setup(0x08, 1)), 0x00, {{0x6300, canvas_with({{0x4E0, 0xFF}, {0x4E1, 0xFF}})}}},
        {"colour 1 clears plane 1", {POINTS, {0x00, {0x80, 0x10, 0x80, 0x16, 0x01}}},
         with(wire_setup(0x08, 1), C4Bytes{0x67E1, {0xFF}}), 0x00, {{0x67E0, {0xFF, 0x00}}}},
        // Line 0 would continue from nothing and is skipped; line 1 continues
        // from line 0's end (55, 48) down to (55, 55), the right-most pixel of
        // eight rows.
        {"continued lines", {POINTS, {0x00, {0xFF, 0xFF, 0x80, 0x16, 0x03, 0xFF, 0xFF, 0x80, 0x1C, 0x01}}},
         with(wire_setup(0x08, 2)), 0x00, {{0x6300, canvas_with({{0x4E0, 0x01}, {0x4E2, 0x01}, {0x4E4, 0x01},
                                                                {0x4E6, 0x01}, {0x4E8, 0x01}, {0x4EA, 0x01},
                                                                {0x4EC, 0x01}, {0x4EE, 0x01}})}}},
        {"command 01 clears the canvas first", {POINTS, {0x00, {0x80, 0x10, 0x80, 0x16, 0x02}}},
         with(wire_setup(0x00, 1), C4Bytes{0x6300, {0xFF}}, C4Bytes{0x67E0, {0xFF}}), 0x01,
         {{0x6300, {0x00}}, {0x67E0, {0x00, 0xFF}}}},
    });
}

// Scale with the top-left quarter of positions negative: x and y start at
// 4 * 256 - 4 * 512 = -1024, so pixel (c, r) lands on (2c - 4, 2r - 4).
// Only the even positions 0-6 are written; nothing lands anywhere else.
TEST_F(C4Drawing, ScalePositionsLeftOfAndAboveTheAreaDrawNothing) {
    for (uint32_t a = 0x6000; a <= 0x7FFF; ++a) ram(a) = static_cast<uint8_t>(a * 29 + 3);
    preset(scale_setup(8, 8, 0x200, 0x200, 4, 4));
    preset({{0x6600, filled(32, 0xFF)}});
    std::vector<uint8_t> before = bytes_at(0x6000, 0x2000);
    before[0x1F4F] = 0x00;  // the command byte
    run(0x00);
    std::vector<uint8_t> character(32, 0);
    for (uint32_t row : {0, 2, 4, 6})
        for (uint32_t plane : {0, 1, 16, 17}) character[2 * row + plane] = 0xAA;
    EXPECT_EQ(bytes_at(0x6000, 32), character);
    for (uint32_t a = 0x6020; a <= 0x7FFF; ++a) ASSERT_EQ(ram(a), before[a - 0x6000]) << std::hex << a;
}
