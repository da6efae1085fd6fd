// The OAM port: address latch, low-table words, the high table and its wrap,
// sprite decoding, priority rotation and reads.
#include "support/ppu_fixture.h"

namespace {

class OamPort : public PpuFixture {
protected:
    // Takes a word address, so word 5 means bytes 10 and 11. The low half goes last because that
    // write leaves the flip at 2, ready for a first byte, whereas writing 0x2103 leaves it at 0.
    static void set_address(uint16_t word) {
        write(0x2103, word >> 8);
        write(0x2102, word & 0xFF);
    }
};

TEST_F(OamPort, AddressLowLeavesFlipAtTwoSoTheNextByteIsAFirstByte) {
    set_address(0x0005);
    EXPECT_EQ(ppu.oam_flip, 2);
    EXPECT_EQ(ppu.oam_address, 5);
    EXPECT_EQ(ppu.saved_oam_address, 5);
    // In the low table a first byte is only latched. The second one stores the pair and steps the
    // address.
    write(0x2104, 0x12);
    EXPECT_EQ(ppu.oam_address, 5);
    EXPECT_EQ(ppu.oam_word_latch & 0xFF, 0x12);
    write(0x2104, 0x34);
    EXPECT_EQ(ppu.oam_address, 6);
    EXPECT_EQ(ppu.oam[10], 0x12);
    EXPECT_EQ(ppu.oam[11], 0x34);
}

TEST_F(OamPort, LowTableWordsDecodeIntoSprites) {
    set_address(0x0000);
    const uint8_t bytes[] = {0x40, 0x80, 0x23, 0xF7};  // x, y, name low, attributes
    // 0xF7 is 1111 0111. Bit 0 extends the name to 0x123, bits 1 to 3 give palette 3, bits 4 and 5
    // priority 3, and the top two bits are the flips.
    for (uint8_t b : bytes) write(0x2104, b);
    const ObjRecord& obj = ppu.objs[0];
    EXPECT_EQ(obj.x, 0x40);
    EXPECT_EQ(obj.y, 0x80);
    EXPECT_EQ(obj.name, 0x123);
    EXPECT_EQ(obj.palette, 3);
    EXPECT_EQ(obj.priority, 3);
    EXPECT_EQ(obj.hflip, 1);
    EXPECT_EQ(obj.vflip, 1);
    EXPECT_EQ(ppu_render.obj_list_stale, 1);
    EXPECT_EQ(ppu.oam_address, 2);
}

TEST_F(OamPort, UnchangedWordStepsWithoutMarkingTheListStale) {
    set_address(0x0010);
    ppu_render.obj_list_stale = 0;
    // OAM is zero after reset, so this word changes nothing; the address must step all the same.
    write(0x2104, 0x00);
    write(0x2104, 0x00);
    EXPECT_EQ(ppu_render.obj_list_stale, 0);
    EXPECT_EQ(ppu.oam_address, 0x11);
}

TEST_F(OamPort, HighTableBitsSetXHighByteAndSize) {
    // The two sprites start with opposite high bytes, so the write has to set one and clear the
    // other.
    ppu.objs[4].x = 0x12;
    ppu.objs[5].x = int16_t(0xFF34);
    set_address(0x0100);
    write(0x2104, 0x00);  // sprites 0-3
    // Two bits per sprite, x bit first: 0x9 holds 01 for sprite 4, extending its x to 0xFF12, and
    // 10 for sprite 5, making it large with a plain x of 0x34.
    write(0x2104, 0x9);   // sprites 4-7: sprite 4 x bit 8, sprite 5 large
    EXPECT_EQ(ppu.objs[4].x, int16_t(0xFF12));
    EXPECT_EQ(ppu.objs[4].large, 0);
    EXPECT_EQ(ppu.objs[5].x, 0x34);
    EXPECT_EQ(ppu.objs[5].large, 1);
    EXPECT_EQ(ppu.oam[OAM_HIGH_TABLE + 1], 0x09);
    EXPECT_EQ(ppu.oam_address, 0x101);
}

TEST_F(OamPort, AddressStepsFromLowIntoHighTableAndWrapsToZero) {
    set_address(0x00FF);
    write(0x2104, 0x01);
    write(0x2104, 0x02);
    EXPECT_EQ(ppu.oam_address, 0x100);
    // A single byte is enough in the high table, which does not wait for a pair.
    write(0x2104, 0xAA);
    EXPECT_EQ(ppu.oam[OAM_HIGH_TABLE], 0xAA);
    set_address(0x01FF);
    write(0x2104, 0x55);
    write(0x2104, 0x66);
    EXPECT_EQ(ppu.oam_address, 0x000);
    // High-table bytes are confined to the 32-byte table by the address mask.
    EXPECT_EQ(ppu.oam[OAM_HIGH_TABLE + 30], 0x55);
    EXPECT_EQ(ppu.oam[OAM_HIGH_TABLE + 31], 0x66);
}

TEST_F(OamPort, ReadsWalkBothTables) {
    for (int i = 0; i < OAM_BYTES; ++i) ppu.oam[i] = uint8_t(i * 7);
    set_address(0x0003);
    EXPECT_EQ(read(0x2138), uint8_t(6 * 7));
    EXPECT_EQ(read(0x2138), uint8_t(7 * 7));
    EXPECT_EQ(ppu.oam_address, 4);
    // Word 0x105 is five words into the high table, hence bytes 10 and 11 of it.
    set_address(0x0105);
    EXPECT_EQ(read(0x2138), uint8_t((OAM_HIGH_TABLE + 10) * 7));
    EXPECT_EQ(read(0x2138), uint8_t((OAM_HIGH_TABLE + 11) * 7));
    EXPECT_EQ(ppu.oam_address, 0x106);
}

TEST_F(OamPort, PriorityRotationMovesTheFirstSprite) {
    write(0x2103, 0x80);
    EXPECT_EQ(ppu.oam_priority_rotation, 1);
    ppu_render.obj_list_stale = 0;
    // A sprite takes two words, so word 0x2A (42) belongs to sprite 21, which is 0x15. With
    // rotation on, moving the address alone changes the sprite order and makes the list stale.
    write(0x2102, 0x2A);
    EXPECT_EQ(ppu.first_sprite, 0x15);
    EXPECT_EQ(ppu_render.obj_list_stale, 1);
    EXPECT_EQ(read(0x2102), 0x2A);
    EXPECT_EQ(read(0x2103), 0x80);
    write(0x2103, 0x01);
    EXPECT_EQ(ppu.oam_priority_rotation, 0);
    EXPECT_EQ(read(0x2103), 0x01);
    EXPECT_EQ(ppu.oam_flip, 0);
}

TEST_F(OamPort, QuirkInvertsTheRotationBit) {
    game_quirks.invert_obj_rotation = 1;
    // The quirk flips the meaning of bit 7, so a clear bit turns rotation on.
    write(0x2103, 0x00);
    EXPECT_EQ(ppu.oam_priority_rotation, 1);
    write(0x2103, 0x80);
    EXPECT_EQ(ppu.oam_priority_rotation, 0);
}

}  // namespace
