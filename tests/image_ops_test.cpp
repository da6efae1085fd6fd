// RGBA images: creation, PNG round trip and size refusal, the smoothing
// resize, and both blits' clipping and colour conversion.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "frontend/image.h"
#include "frontend/platform.h"

namespace {

// Frees its image when the scope ends, so a test that stops early at a failed ASSERT still
// releases it. It may hold null, because image_free accepts null. Don't copy a holder: both copies
// would free the same image.
struct ImageHolder {
    RgbaImage* image;
    explicit ImageHolder(RgbaImage* i) : image(i) {}
    ~ImageHolder() { image_free(image); }
};

// Fills an image with one colour, four bytes per pixel in the order red, green, blue, alpha. The
// result of image_create is used unchecked, so both sides must be positive. The caller owns the
// image and normally hands it to an ImageHolder.
RgbaImage* solid_image(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    RgbaImage* image = image_create(w, h, 32);
    for (int i = 0; i < w * h; i++) {
        image->pixels[i * 4 + 0] = r;
        image->pixels[i * 4 + 1] = g;
        image->pixels[i * 4 + 2] = b;
        image->pixels[i * 4 + 3] = a;
    }
    return image;
}

// The same name gives the same path, so tests pick different names and remove their file at the
// end.
std::string temp_png(const char* name) { return std::string("/tmp/kestrel-image-test-") + name + ".png"; }

// Screen with a guard zone on both sides, to catch writes outside the 320x240 picture.
struct GuardedScreen {
    // Counted in pixels, not bytes: 4096 pixels are a little over 12 rows of 320, so a blit that
    // strays up to 12 rows above or below the picture still lands in a guard.
    static constexpr int GUARD = 4096;
    // The picture starts with the guard value too, so a test that counts drawn pixels has to clear
    // it first.
    std::vector<uint16_t> memory = std::vector<uint16_t>(SCREEN_PIXELS + 2 * GUARD, 0xA5A5);
    uint16_t* screen() { return memory.data() + GUARD; }
    bool guards_intact() const {
        for (int i = 0; i < GUARD; i++)
            if (memory[i] != 0xA5A5 || memory[GUARD + SCREEN_PIXELS + i] != 0xA5A5) return false;
        return true;
    }
    int count(uint16_t colour) {
        int n = 0;
        for (int i = 0; i < SCREEN_PIXELS; i++) n += screen()[i] == colour;
        return n;
    }
};

}  // namespace

TEST(ImageCreate, OnlyThirtyTwoBitsAndNonzeroSizes) {
    ImageHolder ok(image_create(3, 2, 32));
    ASSERT_NE(ok.image, nullptr);
    EXPECT_EQ(ok.image->width, 3);
    EXPECT_EQ(ok.image->height, 2);
    EXPECT_EQ(ok.image->bits_per_pixel, 32);
    EXPECT_EQ(image_create(3, 2, 24), nullptr);
    EXPECT_EQ(image_create(0, 2, 32), nullptr);
    EXPECT_EQ(image_create(2, 0, 32), nullptr);
    EXPECT_EQ(image_create(-1, 2, 32), nullptr);
    // Freeing null must do nothing, since ImageHolder passes on whatever a refused creation or
    // load returned.
    image_free(nullptr);
}

TEST(ImagePng, SavesAndLoadsTheSamePixels) {
    ImageHolder image(image_create(5, 3, 32));
    // The products wrap at 256, but 7 is odd, so the 60 bytes all differ. Swapped channels,
    // shifted rows or a lost alpha would therefore show up in the comparison.
    for (int i = 0; i < 5 * 3 * 4; i++) image.image->pixels[i] = (uint8_t)(i * 7);
    std::string path = temp_png("roundtrip");
    ASSERT_EQ(image_save_png(image.image, path.c_str()), 0);
    // Starts at a value that is neither success nor failure, so the 0 expected below must have
    // been written by the loader.
    int error = -1;
    ImageHolder back(image_load_png(path.c_str(), &error));
    ASSERT_NE(back.image, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(back.image->width, 5);
    EXPECT_EQ(back.image->height, 3);
    EXPECT_EQ(back.image->bits_per_pixel, 32);
    for (int i = 0; i < 5 * 3 * 4; i++) ASSERT_EQ(back.image->pixels[i], (uint8_t)(i * 7)) << i;
    std::remove(path.c_str());
}

TEST(ImagePng, SaveRefusesMissingOrWrongImages) {
    EXPECT_EQ(image_save_png(nullptr, "/tmp/x.png"), 7);
    // Lives on the stack without pixels, so it must not go into an ImageHolder, which would free
    // it.
    RgbaImage no_pixels = {4, 4, 32, nullptr};
    EXPECT_EQ(image_save_png(&no_pixels, "/tmp/x.png"), 7);
    ImageHolder wrong(image_create(2, 2, 32));
    // The depth is changed after creation because image_create itself refuses 24 bits.
    wrong.image->bits_per_pixel = 24;
    EXPECT_EQ(image_save_png(wrong.image, "/tmp/x.png"), 7);
    ImageHolder fine(image_create(2, 2, 32));
    EXPECT_NE(image_save_png(fine.image, "/nonexistent-folder/x.png"), 0);
}

TEST(ImagePng, MissingOrBrokenFilesGiveNoImage) {
    int error = 0;
    EXPECT_EQ(image_load_png("/nonexistent/none.png", &error), nullptr);
    EXPECT_EQ(error, 1);
    std::string path = temp_png("broken");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not a png at all, not at all", f);
    std::fclose(f);
    // Cleared again, otherwise the 1 left by the missing file would satisfy the next check.
    error = 0;
    EXPECT_EQ(image_load_png(path.c_str(), &error), nullptr);
    EXPECT_EQ(error, 1);
    // The error pointer is optional; the refusal must work without it.
    EXPECT_EQ(image_load_png(path.c_str(), nullptr), nullptr);
    std::remove(path.c_str());
}

TEST(ImagePng, SidesAbove4096AreRefusedBeforeDecoding) {
    struct Case {
        unsigned w, h;
        bool loads;
    };
    // Each side is tried at the limit and one above it. The other side stays 1, so even the
    // largest buffer is only 4097 * 4 = 16388 bytes.
    const Case cases[] = {{4096, 1, true}, {1, 4096, true}, {4097, 1, false}, {1, 4097, false}};
    for (const Case& c : cases) {
        std::vector<unsigned char> pixels((size_t)c.w * c.h * 4, 0x80);
        std::string path = temp_png("large");
        // Encoded by LodePNG directly, which makes the file a valid PNG; a refusal can then only
        // come from its size.
        ASSERT_EQ(lodepng_encode32_file(path.c_str(), pixels.data(), c.w, c.h), 0u);
        int error = -1;
        ImageHolder image(image_load_png(path.c_str(), &error));
        EXPECT_EQ(image.image != nullptr, c.loads) << c.w << "x" << c.h;
        EXPECT_EQ(error, c.loads ? 0 : 1);
        std::remove(path.c_str());
    }
    // A header that claims a huge picture is refused although the rest is junk.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 8, 6, 0, 0, 0};
    // The 29 bytes are the 8-byte signature, the chunk length and type, and the 13 bytes of IHDR
    // data. The file ends there, without a checksum or picture data.
    std::string path = temp_png("claims");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(header, 1, sizeof header, f);
    std::fclose(f);
    int width = 0, height = 0;
    // The size is available from the header alone. PNG stores it big-endian, so 00 01 00 00 is
    // 65536; decoding such a picture to RGBA would take 16 GiB.
    EXPECT_TRUE(png_file_size(path.c_str(), &width, &height));
    EXPECT_EQ(width, 65536);
    EXPECT_EQ(height, 65536);
    EXPECT_EQ(image_load_png(path.c_str(), nullptr), nullptr);
    std::remove(path.c_str());
}

// With one source pixel, any weighted average gives back the same colour, so the result doesn't
// depend on which neighbours are counted.
TEST(ImageResize, OnePixelToThreeByThreeGivesNineCopies) {
    ImageHolder one(solid_image(1, 1, 10, 200, 30, 255));
    ImageHolder big(image_resize(one.image, 3, 3));
    ASSERT_NE(big.image, nullptr);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(big.image->pixels[i * 4 + 0], 10);
        EXPECT_EQ(big.image->pixels[i * 4 + 1], 200);
        EXPECT_EQ(big.image->pixels[i * 4 + 2], 30);
        EXPECT_EQ(big.image->pixels[i * 4 + 3], 255);
    }
}

TEST(ImageResize, AveragesTheCentreWithItsNeighbours) {
    // 4x1 source, red 0, 40, 80, 120, halved to 2x1: step 2048 in x, 1024 in y.
    ImageHolder src(image_create(4, 1, 32));
    const uint8_t reds[4] = {0, 40, 80, 120};
    for (int i = 0; i < 4; i++) {
        src.image->pixels[i * 4] = reds[i];
        src.image->pixels[i * 4 + 1] = src.image->pixels[i * 4 + 2] = 0;
        src.image->pixels[i * 4 + 3] = 255;
    }
    // The division is integer division: column 0 gives 80 / 7 = 11 and column 1 gives 720 / 9 =
    // 80.
    ImageHolder half(image_resize(src.image, 2, 1));
    ASSERT_NE(half.image, nullptr);
    // Row 0: centre row 0, no upper row, lower row (1 >> 10) = 0 exists.
    // Column 0: k 0, right neighbour only: (4*0 + 40 + [lower: 0 + 40]) / (4 + 3).
    EXPECT_EQ(half.image->pixels[0], (0 * 4 + 40 + 0 + 40) / 7);
    // Column 1: m 2048, k 2, both neighbours: (4*80 + 40 + 120 + [80 + 40 + 120]) / (4 + 5).
    EXPECT_EQ(half.image->pixels[4], (4 * 80 + 40 + 120 + 80 + 40 + 120) / 9);
    // Byte 7 is the alpha of the second pixel. The source alphas are all 255, so averaging them
    // must give 255 again.
    EXPECT_EQ(half.image->pixels[7], 255);
}

TEST(ImageResize, RefusesMissingSourcesAndEmptySizes) {
    ImageHolder src(solid_image(2, 2, 1, 2, 3, 4));
    EXPECT_EQ(image_resize(nullptr, 2, 2), nullptr);
    EXPECT_EQ(image_resize(src.image, 0, 2), nullptr);
    EXPECT_EQ(image_resize(src.image, 2, 0), nullptr);
    src.image->bits_per_pixel = 8;
    EXPECT_EQ(image_resize(src.image, 2, 2), nullptr);
}

TEST(ImageBlit, ClipsToTheImageAndTheScreen) {
    // The last field is the number of pixels left after clipping, columns times rows. Source x 60
    // in an image 64 wide leaves 4 columns, so 4 * 10 = 40 pixels.
    struct Case {
        int x, y, sx, sy, w, h;
        int drawn;
    };
    const Case cases[] = {
        {300, 0, 0, 0, 64, 10, 20 * 10},   // runs past the right edge: 20 columns
        {-10, 0, 0, 0, 64, 10, 54 * 10},   // starts left of the screen
        {0, -5, 0, 0, 64, 10, 64 * 5},     // starts above
        {0, 235, 0, 0, 64, 10, 64 * 5},    // runs past the bottom
        {0, 0, 60, 0, 64, 10, 4 * 10},     // only 4 columns exist from source x 60
        {0, 0, 0, 8, 64, 10, 64 * 2},      // only 2 rows from source y 8
        {320, 0, 0, 0, 64, 10, 0},         // fully off screen
        {0, 240, 0, 0, 64, 10, 0},
        {-64, 0, 0, 0, 64, 10, 0},
        {0, 0, 64, 0, 10, 10, 0},          // source start past the image
        {0, 0, 0, 0, 0, 10, 0},
    };
    ImageHolder image(solid_image(64, 10, 255, 255, 255, 255));
    for (const Case& c : cases) {
        GuardedScreen plain, blended;
        // Both pictures are cleared to 0 because the guard value they start with would count as
        // drawn in the blended check below.
        std::fill(plain.screen(), plain.screen() + SCREEN_PIXELS, 0);
        std::fill(blended.screen(), blended.screen() + SCREEN_PIXELS, 0);
        image_blit(plain.screen(), c.x, c.y, image.image, c.sx, c.sy, c.w, c.h);
        image_blit_alpha(blended.screen(), c.x, c.y, image.image, c.sx, c.sy, c.w, c.h);
        EXPECT_EQ(plain.count(0xFFFF), c.drawn) << c.x << "," << c.y;
        // Counts the pixels that are no longer 0 instead of looking for white, so clipping is
        // checked apart from the rounding of the blend.
        EXPECT_EQ(SCREEN_PIXELS - blended.count(0), c.drawn) << c.x << "," << c.y;
        EXPECT_TRUE(plain.guards_intact());
        EXPECT_TRUE(blended.guards_intact());
    }
}

TEST(ImageBlit, PlainBlitDropsAlphaAndLowBits) {
    // Alpha 0 must not hide the pixel here. The channels shift down to 31, 33 and 1, which pack to
    // 0xFC21.
    ImageHolder image(solid_image(1, 1, 0xFF, 0x87, 0x0F, 0));
    uint16_t screen[SCREEN_PIXELS] = {};
    image_blit(screen, 5, 7, image.image, 0, 0, 1, 1);
    EXPECT_EQ(screen[7 * 320 + 5], (0xFF >> 3) << 11 | (0x87 >> 2) << 5 | (0x0F >> 3));
    image_blit(screen, 0, 0, nullptr, 0, 0, 1, 1);
    EXPECT_EQ(screen[0], 0);
}

TEST(ImageBlit, AlphaBlendFollowsTheIntegerFormula) {
    struct Case {
        uint16_t dest;
        uint8_t r, g, b, a;
        uint16_t expect;
    };
    // Repeats the blend in integers to give the expected value of the mixed cases. Dividing by 256
    // means alpha 255 falls just short of the source: 8 * 255 / 256 = 7, and 7 >> 3 = 0.
    auto blend = [](uint16_t d, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        // Widening only shifts, so a full channel becomes 248 or 252, not 255. With alpha 0 the
        // same bits come back unchanged.
        int dr = (d >> 11) << 3, dg = ((d >> 5) & 63) << 2, db = (d & 31) << 3;
        // The difference may be negative, but the whole sum equals dr * (256 - a) + r * a, so the
        // division never sees a negative number.
        int nr = (dr * 256 + (r - dr) * a) / 256, ng = (dg * 256 + (g - dg) * a) / 256,
            nb = (db * 256 + (b - db) * a) / 256;
        return (uint16_t)((nr >> 3) << 11 | (ng >> 2) << 5 | (nb >> 3));
    };
    // The literal results check the formula independently of the lambda: red 255 at alpha 128 over
    // black is 32640 / 256 = 127, then 127 >> 3 = 15, and 15 << 11 = 0x7800.
    const Case cases[] = {
        {0x0000, 8, 4, 8, 255, 0x0000},        // alpha 255 does not reach the source (0x0821) exactly
        {0x0000, 255, 255, 255, 255, 0xFFFF},
        {0xFFFF, 0, 0, 0, 0, 0xFFFF},          // alpha 0 keeps the screen
        {0x0000, 255, 0, 0, 128, 0x7800},
        {0xFFFF, 0, 0, 0, 128, blend(0xFFFF, 0, 0, 0, 128)},
        {0x1234, 200, 100, 50, 77, blend(0x1234, 200, 100, 50, 77)},
    };
    for (const Case& c : cases) {
        ImageHolder image(solid_image(1, 1, c.r, c.g, c.b, c.a));
        // Left uninitialised apart from pixel 0, the one pixel that a 1x1 blit at 0,0 blends with
        // and that is checked.
        uint16_t screen[SCREEN_PIXELS];
        screen[0] = c.dest;
        image_blit_alpha(screen, 0, 0, image.image, 0, 0, 1, 1);
        EXPECT_EQ(screen[0], c.expect) << std::hex << c.dest << " a " << std::dec << (int)c.a;
    }
}

// The picture isn't cleared first: it starts as 0xA5A5, so a full count proves that each pixel was
// written.
TEST(ImageFill, FillsTheWholePage) {
    GuardedScreen s;
    fill_screen(s.screen(), 0x1234);
    EXPECT_EQ(s.count(0x1234), SCREEN_PIXELS);
    EXPECT_TRUE(s.guards_intact());
}
