// BRR block decoding: the four filters, wrapping without clamping, the carried
// history, and the silence past the end of sound RAM.
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include "tests/support/sound_fixture.h"
#include <gtest/gtest.h>

namespace {

// The tests write nine-byte BRR blocks into sound RAM, point voice 0 at them and let
// sound_decode_brr_block turn the 16 nibbles into samples. The decoder takes its filter history
// from the voice and leaves the new history, flags and next address there, so each test sets those
// fields after the fixture reset and before the call. The table cases check one sample per filter;
// the separate tests cover what passes between blocks and the end of sound RAM.
struct BrrCase {
    const char* name;
    uint8_t header;
    int8_t nibble;
    int32_t prev1;
    int32_t prev2;
    int16_t first;
};

class BrrFilter : public ::testing::TestWithParam<BrrCase> {};

TEST_P(BrrFilter, FirstSampleOfBlock) {
    const BrrCase& c = GetParam();
    sound_fixture_reset(32000, false);
    BrrBlock block = constant_block(c.header, 0);
    // The other nibbles stay 0, so the first sample depends on this nibble and the seeded history
    // alone.
    block.nibbles[0] = c.nibble;
    write_brr(0x2000, {block});
    SoundVoice& voice = sound_state.voices[0];
    voice.sample_address = 0x2000;
    voice.brr_prev1 = c.prev1;
    voice.brr_prev2 = c.prev2;
    sound_decode_brr_block(0);
    EXPECT_EQ(voice.block[0], c.first);
    // One header byte and eight data bytes move the address on by 9.
    EXPECT_EQ(voice.sample_address, 0x2009u);
}

// The header's high nibble is the shift and bits 2-3 pick the filter: $C0 gives 4 << 12 = 16384,
// and $D0 gives 32768, which wraps to -32768. Filters 2 and 3 clear the low two bits of the
// previous sample first, so 1003 counts as 1000.
INSTANTIATE_TEST_SUITE_P(
    Filters, BrrFilter,
    ::testing::Values(BrrCase{"Filter0Shift12", 0xC0, 4, 0, 0, 16384},
                      BrrCase{"Filter0Negative", 0xC0, -4, 0, 0, -16384},
                      BrrCase{"Filter0WrapsNotClamps", 0xD0, 4, 0, 0, -32768},
                      BrrCase{"Filter0ShiftFifteen", 0xF0, 7, 0, 0, static_cast<int16_t>(7 << 15)},
                      // 1000 - (1000 >> 4)
                      BrrCase{"Filter1", 0x04, 0, 1000, 0, 938},
                      BrrCase{"Filter1TakesP1As16Bits", 0x04, 0, 0x10000 + 1000, 0, 938},
                      // 2000 - 31 - 62 - 500 + 31
                      BrrCase{"Filter2", 0x08, 0, 1000, 500, 1438},
                      // 2000 - 125 - 62 - 15 - 500 + 62 + 31
                      BrrCase{"Filter3", 0x0C, 0, 1000, 500, 1391},
                      BrrCase{"Filter2ClearsLowBits", 0x08, 0, 1003, 0, 2000 - 31 - 62},
                      BrrCase{"Filter2P2As16Bits", 0x08, 0, 0, 0x10000 + 16, -16 + 1},
                      // 2q passes the signed range: the sum wraps in 32 bits.
                      BrrCase{"Filter2PastSignedRange", 0x08, 1, 0x40000000, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Header $03 sets the end and loop bits with shift 0 and filter 0, so samples equal their nibbles.
// The last sample becomes brr_prev1 and the one before it brr_prev2; swapping them would spoil the
// next block's filter.
TEST(Brr, HeaderBitsAndCarriedHistory) {
    sound_fixture_reset(32000, false);
    BrrBlock block = constant_block(0x03, 0);
    block.nibbles[14] = 3;
    block.nibbles[15] = -2;
    write_brr(0x2000, {block});
    SoundVoice& voice = sound_state.voices[0];
    voice.sample_address = 0x2000;
    sound_decode_brr_block(0);
    EXPECT_EQ(voice.block_end, 1);
    EXPECT_EQ(voice.loop_flag, 1u);
    EXPECT_EQ(voice.block[14], 3);
    EXPECT_EQ(voice.block[15], -2);
    EXPECT_EQ(voice.brr_prev1, -2);
    EXPECT_EQ(voice.brr_prev2, 3);
}

TEST(Brr, LoopFlagKeptWhenEndBitClear) {
    sound_fixture_reset(32000, false);
    write_brr(0x2000, {constant_block(0x02, 0)});
    SoundVoice& voice = sound_state.voices[0];
    voice.sample_address = 0x2000;
    voice.loop_flag = 1;
    sound_decode_brr_block(0);
    EXPECT_EQ(voice.block_end, 0);
    EXPECT_EQ(voice.loop_flag, 1u);
}

TEST(Brr, Filter3CarriesFullResult) {
    sound_fixture_reset(32000, false);
    // Shift 14 with nibble 7 drives the filter far past 16 bits; the next
    // sample is computed from the unwrapped value.
    BrrBlock block = constant_block(0xEC, 0);
    block.nibbles[0] = 7;
    write_brr(0x2000, {block});
    SoundVoice& voice = sound_state.voices[0];
    voice.sample_address = 0x2000;
    sound_decode_brr_block(0);
    const int32_t s0 = 7 << 14;  // 114688, p1 and p2 0
    EXPECT_EQ(voice.block[0], static_cast<int16_t>(s0));
    const int32_t q = s0 & ~3;
    // With s0 = 114688 this is 229376 - 14336 - 7168 + 256 = 208128, stored as 11520. The last
    // term alone uses the wrapped sample, -16384. Taking the wrapped value everywhere would give a
    // different result.
    const int32_t s1 = 2 * q - (q >> 3) - (q >> 4) - (static_cast<int16_t>(s0) >> 6);
    EXPECT_EQ(voice.block[1], static_cast<int16_t>(s1));
}

TEST(Brr, PastEndOfSoundRamIsSilenceWithEndBit) {
    sound_fixture_reset(32000, false);
    SoundVoice& voice = sound_state.voices[0];
    // $FFF7 + 9 is $10000, beyond a 16-bit address, so the block is silence and the address stays
    // put. The stale 99 and the set loop flag show that this path overwrites both.
    voice.sample_address = 0xFFF7;
    voice.loop_flag = 1;
    voice.block[3] = 99;
    sound_decode_brr_block(0);
    EXPECT_EQ(voice.block[3], 0);
    EXPECT_EQ(voice.block_end, 1);
    EXPECT_EQ(voice.loop_flag, 0u);
    EXPECT_EQ(voice.sample_address, 0xFFF7u);
    // One byte lower, the next address is $FFFF, which still fits, so the block is decoded
    // normally.
    voice.sample_address = 0xFFF6;
    sound_decode_brr_block(0);
    EXPECT_EQ(voice.sample_address, 0xFFFFu);
}

}  // namespace
