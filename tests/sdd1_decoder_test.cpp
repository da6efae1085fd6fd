// The S-DD1 decompressor: vectors traced by hand from the decoding rules, the
// tables, how the bitplane types share and switch planes, odd and full
// lengths, and input that ends before the output does.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <vector>
#include "coproc/sdd1/sdd1.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A header byte followed by `count` bytes of `fill`.
Bytes stream(uint8_t header, uint8_t fill, size_t count = 64) {
    Bytes in(count + 1, fill);
    in[0] = header;
    return in;
}

Bytes decode(const Bytes& in, uint32_t length) {
    Bytes out(length ? length : 0x10000, 0xEE);
    sdd1_decompress(out.data(), in.data(), static_cast<uint32_t>(in.size()), length);
    return out;
}

TEST(Sdd1Tables, RunTableByItsFormula) {
    EXPECT_EQ(sdd1_run_table[0], 128);
    EXPECT_EQ(sdd1_run_table[1], 64);
    EXPECT_EQ(sdd1_run_table[2], 96);
    EXPECT_EQ(sdd1_run_table[3], 32);
    EXPECT_EQ(sdd1_run_table[0x3F], 2);
    EXPECT_EQ(sdd1_run_table[127], 1);
    for (int i = 0; i < 128; ++i) EXPECT_GE(sdd1_run_table[i], 1) << i;
}

TEST(Sdd1Tables, EvolutionTableRows) {
    struct Row {
        int state, code, next_mps, next_lps;
    };
    const Row rows[] = {{0, 0, 25, 25}, {4, 0, 5, 3},    {5, 1, 6, 4},    {16, 3, 17, 15},
                        {24, 7, 24, 23}, {25, 0, 26, 1}, {31, 6, 32, 18}, {32, 7, 24, 22}};
    for (const Row& r : rows) {
        EXPECT_EQ(sdd1_evolution_table[r.state].code, r.code) << r.state;
        EXPECT_EQ(sdd1_evolution_table[r.state].next_mps, r.next_mps) << r.state;
        EXPECT_EQ(sdd1_evolution_table[r.state].next_lps, r.next_lps) << r.state;
    }
    for (const Sdd1Evolution& e : sdd1_evolution_table) {
        EXPECT_LE(e.code, 7);
        EXPECT_LE(e.next_mps, 32);
        EXPECT_LE(e.next_lps, 32);
    }
}

TEST(Sdd1Decoder, AllZeroStreamGivesZeroBytes) {
    for (uint8_t header : {0x00, 0x10, 0x20, 0x30, 0x40, 0x80, 0xC0}) {
        const Bytes out = decode(stream(header, 0x00), 256);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; })) << int(header);
    }
}

// Traced by hand: all-one input after the header, so every run is a single
// less probable symbol; the contexts differ by selector from the eighth bit
// on (sel 1) or from the third (sel 3).
TEST(Sdd1Decoder, HandTracedVectors) {
    struct Case {
        uint8_t header;
        uint32_t length;
        Bytes expected;
    };
    const Case cases[] = {
        {0x0F, 2, {0xC5, 0xC5}},  // two planes, selector 0
        {0x1F, 2, {0xC4, 0xC4}},  // selector 1
        {0x2F, 2, {0xC5, 0xC5}},  // selector 2
        {0x3F, 2, {0xE8, 0xE8}},  // selector 3
        {0x4F, 2, {0xC5, 0xC5}},  // eight planes start with planes 0 and 1
        {0x8F, 2, {0xC5, 0xC5}},  // four planes likewise
        {0xCF, 1, {0xC3}},        // one byte per pixel, bit i from plane i
        {0x0F, 1, {0xC5}},        // an odd length ends after the first byte of a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.header));
        Bytes out = decode(stream(c.header, 0xFF), c.length);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Sdd1Decoder, OddLengthWritesOnlyItsBytes) {
    Bytes out(4, 0xEE);
    const Bytes in = stream(0x0F, 0xFF);
    sdd1_decompress(out.data(), in.data(), static_cast<uint32_t>(in.size()), 1);
    EXPECT_EQ(out, (Bytes{0xC5, 0xEE, 0xEE, 0xEE}));
}

// A shorter decode is the start of a longer one, for every type and selector.
TEST(Sdd1Decoder, ShorterOutputIsAPrefix) {
    for (int type = 0; type < 4; ++type) {
        for (int selector = 0; selector < 4; ++selector) {
            const uint8_t header = static_cast<uint8_t>(type << 6 | selector << 4 | 0x5);
            Bytes in = stream(header, 0);
            for (size_t i = 1; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 37 + (i >> 2));
            const Bytes full = decode(in, 96);
            for (uint32_t length : {1u, 15u, 16u, 17u, 33u}) {
                const Bytes part = decode(in, length);
                EXPECT_TRUE(std::equal(part.begin(), part.end(), full.begin())) << type << " " << selector << " " << length;
            }
        }
    }
}

// Two-plane data uses planes 0 and 1 throughout; eight planes move to the
// next pair every 16 bytes (0, 1, 2, 3, 0), four planes alternate two
// pairs. The pairs share their contexts, so the same stream decodes alike
// while the plane histories agree.
TEST(Sdd1Decoder, PlanePairsSwitchEvery16Bytes) {
    Bytes body(200);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 73 + 11);
    auto with_header = [&](uint8_t header) {
        Bytes in = body;
        in.insert(in.begin(), header);
        return decode(in, 128);
    };
    const Bytes two = with_header(0x05), eight = with_header(0x45), four = with_header(0x85);
    auto same = [](const Bytes& a, const Bytes& b, int from, int to) {
        return std::equal(a.begin() + from, a.begin() + to, b.begin() + from);
    };
    EXPECT_TRUE(same(two, eight, 0, 16));
    EXPECT_TRUE(same(two, four, 0, 16));
    EXPECT_TRUE(same(eight, four, 0, 32)) << "both go on with planes 2 and 3";
    EXPECT_FALSE(same(two, eight, 16, 32)) << "planes 2 and 3 start with empty histories";
    EXPECT_FALSE(same(eight, four, 32, 48)) << "planes 4 and 5 against planes 0 and 1 again";
    // Selectors 0 and 2 differ only in history bit 8.
    EXPECT_NE(with_header(0x05), with_header(0x25));
}

TEST(Sdd1Decoder, LengthZeroDecodes65536Bytes) {
    Bytes out(0x10000 + 16, 0xEE);
    const Bytes in = stream(0x0F, 0xFF, 200);
    sdd1_decompress(out.data(), in.data(), static_cast<uint32_t>(in.size()), 0);
    EXPECT_EQ(out[0], 0xC5);
    EXPECT_NE(std::count(out.begin(), out.begin() + 0x10000, 0xEE), 0x10000);
    EXPECT_TRUE(std::all_of(out.begin() + 0x10000, out.end(), [](uint8_t b) { return b == 0xEE; }));
}

// The input ends long before the output: past its end it reads as zero
// bits, and nothing past it is touched (the sanitizer build sees a read).
TEST(Sdd1Decoder, InputEndingEarlyReadsZeroBits) {
    for (uint8_t header : {0x0F, 0x5A, 0x9C, 0xF3}) {
        Bytes in(9);
        in[0] = header;
        for (size_t i = 1; i < in.size(); ++i) in[i] = static_cast<uint8_t>(0xA5 ^ (i * 29));
        Bytes padded = in;
        padded.resize(in.size() + 0x1000, 0);
        const Bytes exact = decode(in, 0x10000);
        EXPECT_EQ(exact, decode(padded, 0x10000)) << int(header);
    }
    Bytes out(8, 0xEE);
    sdd1_decompress(out.data(), nullptr, 0, 8);  // no input at all: all zero bits
    EXPECT_EQ(out, Bytes(8, 0));
}

}  // namespace
