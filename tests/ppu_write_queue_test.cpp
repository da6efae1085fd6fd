// The queued form of the drawing registers: the record each write appends,
// the replay of every kind, the no-op test, and the queue's bound.
#include "support/ppu_fixture.h"

namespace {

// With queued mode on, a write to a drawing register appends a record of line, kind and value to
// ppu_write_queue, and the decoded state in ppu and render_state stays as it was until the record
// is applied. Some tests go through the register write and then drain the queue; others build a
// record by hand and apply it alone, which isolates the replay from the recording. All of them
// work on the same global state, so loops over cases reset or overwrite the fields they depend on.
class WriteQueue : public PpuFixture {
protected:
    void SetUp() override {
        PpuFixture::SetUp();
        queued_mode(true);
        ppu_render.current_line = 0x123;  // the record keeps the low byte
    }
};

// One register write and the record expected from it. Where several registers share a kind, the
// bits from 16 up tell them apart: 0x2109 gives 2 << 16 | 0x33 = 0x20033. That index rises by one
// per map register but by two per name base or window enable register, so 0x2125 carries 4.
struct QueuedCase {
    uint16_t address;
    uint8_t value;
    uint8_t kind;
    uint32_t record_value;
};

const QueuedCase QUEUED_CASES[] = {
    {0x2101, 0x63, QUEUED_OBJ_SELECT, 0x63},
    {0x2105, 0x59, QUEUED_BG_MODE, 0x59},
    {0x2106, 0x35, QUEUED_MOSAIC, 0x35},
    {0x2107, 0x11, QUEUED_BG_MAP, 0x00011},
    {0x2108, 0x22, QUEUED_BG_MAP, 0x10022},
    {0x2109, 0x33, QUEUED_BG_MAP, 0x20033},
    {0x210A, 0x44, QUEUED_BG_MAP, 0x30044},
    {0x210B, 0x21, QUEUED_BG_NAME_BASE, 0x00021},
    {0x210C, 0x43, QUEUED_BG_NAME_BASE, 0x20043},
    {0x211A, 0x83, QUEUED_M7_SELECT, 0x83},
    {0x2123, 0x5A, QUEUED_WINDOW_ENABLES, 0x0005A},
    {0x2124, 0xA5, QUEUED_WINDOW_ENABLES, 0x200A5},
    {0x2125, 0x3C, QUEUED_WINDOW_ENABLES, 0x4003C},
    {0x2126, 0x10, QUEUED_WINDOW1_LEFT, 0x10},
    {0x2127, 0x20, QUEUED_WINDOW1_RIGHT, 0x20},
    {0x2128, 0x30, QUEUED_WINDOW2_LEFT, 0x30},
    {0x2129, 0x40, QUEUED_WINDOW2_RIGHT, 0x40},
    {0x212A, 0x1B, QUEUED_BG_WINDOW_LOGIC, 0x1B},
    {0x212B, 0x0D, QUEUED_OBJ_WINDOW_LOGIC, 0x0D},
    {0x212C, 0x13, QUEUED_MAIN_LAYERS, 0x13},
    {0x212D, 0x04, QUEUED_SUB_LAYERS, 0x04},
    {0x212E, 0x11, QUEUED_MAIN_WINDOW_LAYERS, 0x11},
    {0x212F, 0x02, QUEUED_SUB_WINDOW_LAYERS, 0x02},
    {0x2130, 0x82, QUEUED_COLOUR_SELECT, 0x82},
    {0x2131, 0x61, QUEUED_COLOUR_ADD_SUB, 0x61},
    {0x2132, 0xB7, QUEUED_FIXED_COLOUR, 0xB7},
};

// The decoded state that a drawing register can reach.
struct Decoded {
    PpuState ppu;
    // Six render_state fields, in the order decoded_now() fills them.
    uint8_t layers[6];
    uint8_t obj_list_stale;
};

// The struct is zeroed first because same() compares raw bytes, padding included. windows_changed
// is cleared in the copy, so two states that differ only in that flag count as equal.
Decoded decoded_now() {
    Decoded d;
    std::memset(&d, 0, sizeof d);
    std::memcpy(&d.ppu, &ppu, sizeof ppu);
    d.ppu.windows_changed = 0;
    d.layers[0] = render_state.main_layers;
    d.layers[1] = render_state.subscreen_layers;
    d.layers[2] = render_state.main_window_layers;
    d.layers[3] = render_state.subscreen_window_layers;
    d.layers[4] = render_state.colour_select;
    d.layers[5] = render_state.colour_add_sub;
    d.obj_list_stale = ppu_render.obj_list_stale;
    return d;
}

bool same(const Decoded& a, const Decoded& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each case runs twice from a reset, first directly and then queued, and the state after the drain
// must match the direct result. The register file is checked before the drain, since it must hold
// the written byte at once.
TEST_F(WriteQueue, EveryDrawingRegisterRecordsOneWriteThatReplaysAsTheDirectWrite) {
    for (const QueuedCase& c : QUEUED_CASES) {
        SCOPED_TRACE(c.address);
        // The previous case left queued mode on.
        queued_mode(false);
        reset_ppu();
        write(c.address, c.value);
        Decoded direct = decoded_now();

        queued_mode(true);
        reset_ppu();
        ppu_render.current_line = 0x123;
        Decoded before = decoded_now();
        write(c.address, c.value);
        EXPECT_TRUE(same(decoded_now(), before)) << "a queued write decodes nothing";
        ASSERT_EQ(ppu_write_queue.count, 1u);
        // This refers to the queue's own storage, so the record is checked before the drain
        // touches it.
        const PpuWriteRecord& r = ppu_write_queue.records[0];
        EXPECT_EQ(r.line, 0x23);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.value, c.record_value);
        EXPECT_EQ(register_file[c.address], c.value);
        apply_all_queued_ppu_writes();
        EXPECT_EQ(ppu_write_queue.count, 0u);
        EXPECT_TRUE(same(decoded_now(), direct));
    }
}

// Nothing is drained between the three writes, so the decoded state is the same for the second and
// the third. The second still appends two records and the third none: a change is judged against
// the last written value, not the decoded one.
TEST_F(WriteQueue, InidispAppendsBrightnessAndBlankSeparately) {
    write(0x2100, 0x85);  // from 0x80: only the brightness changes
    ASSERT_EQ(ppu_write_queue.count, 1u);
    EXPECT_EQ(ppu_write_queue.records[0].kind, QUEUED_BRIGHTNESS);
    EXPECT_EQ(ppu_write_queue.records[0].value, 5u);
    write(0x2100, 0x0F);
    ASSERT_EQ(ppu_write_queue.count, 3u);
    EXPECT_EQ(ppu_write_queue.records[1].kind, QUEUED_BRIGHTNESS);
    EXPECT_EQ(ppu_write_queue.records[1].value, 15u);
    EXPECT_EQ(ppu_write_queue.records[2].kind, QUEUED_FORCED_BLANK);
    EXPECT_EQ(ppu_write_queue.records[2].value, 0u);
    write(0x2100, 0x0F);
    EXPECT_EQ(ppu_write_queue.count, 3u);
    apply_all_queued_ppu_writes();
    EXPECT_EQ(ppu.brightness, 15);
    EXPECT_EQ(ppu.forced_blank, 0);
    EXPECT_EQ(ppu_render.brightness_row, brightness_table[15]);
}

TEST_F(WriteQueue, CgramRecordSetsTheColourArraysAndPaletteEntry) {
    ppu.brightness = 8;
    rebuild_output_palette();
    // The low 16 bits hold the palette index and the high 16 the colour, with red in bits 0-4,
    // green in 5-9 and blue in 10-14.
    PpuWriteRecord r{0, QUEUED_CGRAM_COLOUR, 0x42u | uint32_t(31 | 16 << 5 | 1 << 10) << 16};
    apply_queued_ppu_write(&r);
    // An applied record changes its kind, so applying it a second time has no effect.
    EXPECT_EQ(r.kind, QUEUED_APPLIED);
    EXPECT_EQ(ppu_render.colour_red[0x42], 31u);
    EXPECT_EQ(ppu_render.colour_green[0x42], 16u);
    EXPECT_EQ(ppu_render.colour_blue[0x42], 1u);
    // brightness 8: 31 -> 17, 16 -> 9, 1 -> 1
    EXPECT_EQ(ppu_render.ScreenPalette[0x42], 17u << 11 | 9u << 6 | 1u);
}

// A layer mask and its window mask are partners, and the flag is expected when the new value
// shares one of its low five bits with the partner. 0x08 against 0x0C shares bit 3; 0xE0 against
// 0xE0 shares only the top three bits, which do not count. The register under test starts at 0, so
// every set bit is also a changed one.
TEST_F(WriteQueue, LayerRecordsMarkWindowsOnlyWhereMaskingIsOn) {
    struct Case {
        uint8_t kind, partner_value, value;
        bool changed;
    };
    const Case cases[] = {
        {QUEUED_MAIN_LAYERS, 0x02, 0x01, false},       {QUEUED_MAIN_LAYERS, 0x01, 0x01, true},
        {QUEUED_MAIN_LAYERS, 0xE0, 0xE0, false},       {QUEUED_SUB_LAYERS, 0x10, 0x10, true},
        {QUEUED_MAIN_WINDOW_LAYERS, 0x04, 0x08, false}, {QUEUED_MAIN_WINDOW_LAYERS, 0x0C, 0x08, true},
        {QUEUED_SUB_WINDOW_LAYERS, 0x01, 0x01, true},  {QUEUED_SUB_WINDOW_LAYERS, 0x00, 0x1F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind) * 1000 + c.value);
        render_state.main_layers = render_state.subscreen_layers = 0;
        render_state.main_window_layers = render_state.subscreen_window_layers = 0;
        // The partner belongs to the same screen, main with main and subscreen with subscreen.
        uint8_t* partner = c.kind == QUEUED_MAIN_LAYERS          ? &render_state.main_window_layers
                           : c.kind == QUEUED_SUB_LAYERS         ? &render_state.subscreen_window_layers
                           : c.kind == QUEUED_MAIN_WINDOW_LAYERS ? &render_state.main_layers
                                                                 : &render_state.subscreen_layers;
        *partner = c.partner_value;
        ppu.windows_changed = 0;
        PpuWriteRecord r{0, c.kind, c.value};
        apply_queued_ppu_write(&r);
        EXPECT_EQ(ppu.windows_changed, c.changed);
    }
}

TEST_F(WriteQueue, ColourSelectRecordMarksWindowsOnlyForTheWindowBits) {
    render_state.colour_select = 0x30;
    ppu.windows_changed = 0;
    PpuWriteRecord low{0, QUEUED_COLOUR_SELECT, 0x33};
    apply_queued_ppu_write(&low);
    EXPECT_EQ(ppu.windows_changed, 0);
    EXPECT_EQ(render_state.colour_select, 0x33);
    // This builds on the first record: from 0x33 to 0x73 only bit 6 changes, whereas the step from
    // 0x30 to 0x33 touched bits 0 and 1 alone.
    PpuWriteRecord high{0, QUEUED_COLOUR_SELECT, 0x73};
    apply_queued_ppu_write(&high);
    EXPECT_EQ(ppu.windows_changed, 1);
}

TEST_F(WriteQueue, WindowRecordsMarkWindowsChanged) {
    const uint8_t kinds[] = {QUEUED_WINDOW_ENABLES, QUEUED_WINDOW1_LEFT,   QUEUED_WINDOW1_RIGHT,
                             QUEUED_WINDOW2_LEFT,   QUEUED_WINDOW2_RIGHT,  QUEUED_BG_WINDOW_LOGIC,
                             QUEUED_OBJ_WINDOW_LOGIC};
    for (uint8_t kind : kinds) {
        // Cleared for each kind, so that one kind's mark cannot hide another's missing one. The
        // value 0 is enough to set it.
        ppu.windows_changed = 0;
        PpuWriteRecord r{0, kind, 0};
        apply_queued_ppu_write(&r);
        EXPECT_EQ(ppu.windows_changed, 1) << int(kind);
    }
}

// Bits 5, 6 and 7 select red, green and blue, and the low five bits are the level. 0x25 sets red
// to the 5 it already has, and 0x05 selects no channel. 0x65 sets red and green to 5, which
// changes green from 6. The other live kinds listed count as a change even with value 0.
TEST_F(WriteQueue, ChangesStateTellsNoOpFixedColourRecordsApart) {
    ppu.fixed_red = 5;
    ppu.fixed_green = 6;
    ppu.fixed_blue = 7;
    struct Case {
        uint8_t kind;
        uint32_t value;
        int changes;
    };
    const Case cases[] = {
        {QUEUED_FIXED_COLOUR, 0x25, 0}, {QUEUED_FIXED_COLOUR, 0x46, 0}, {QUEUED_FIXED_COLOUR, 0x87, 0},
        {QUEUED_FIXED_COLOUR, 0x05, 0}, {QUEUED_FIXED_COLOUR, 0x65, 1}, {QUEUED_FIXED_COLOUR, 0xA7, 1},
        {QUEUED_APPLIED, 0x12, 0},      {QUEUED_BG_MODE, 0x00, 1},      {QUEUED_COLOUR_ADD_SUB, 0, 1},
    };
    for (const Case& c : cases) {
        PpuWriteRecord r{0, c.kind, c.value};
        EXPECT_EQ(queued_ppu_write_changes_state(&r), c.changes) << int(c.kind) << " " << c.value;
    }
    EXPECT_EQ(queued_ppu_write_changes_state(nullptr), 0);
}

// A kind with no meaning is still marked as applied, although it leaves ppu untouched.
TEST_F(WriteQueue, MissingAppliedOrUnknownRecordsDoNothing) {
    PpuState before = ppu;
    apply_queued_ppu_write(nullptr);
    PpuWriteRecord applied{0, QUEUED_APPLIED, 0xFF};
    apply_queued_ppu_write(&applied);
    PpuWriteRecord unknown{0, 200, 0xFF};
    apply_queued_ppu_write(&unknown);
    EXPECT_EQ(unknown.kind, QUEUED_APPLIED);
    EXPECT_EQ(std::memcmp(&before, &ppu, sizeof ppu), 0);
}

TEST_F(WriteQueue, RecordsReplayInWriteOrder) {
    write(0x2105, 0x01);
    write(0x2105, 0x03);
    write(0x2105, 0x02);
    ASSERT_EQ(ppu_write_queue.count, 3u);
    apply_all_queued_ppu_writes();
    EXPECT_EQ(ppu.bg_mode, 2);
}

TEST_F(WriteQueue, AFullQueueDrainsBeforeTheNextRecordAndKeepsTheOrder) {
    ppu_render.render_this_frame = 0;
    // Odd steps write 0x01, so the last record is 0x01 only while the queue size is even; the mode
    // check after the drain relies on that.
    for (uint32_t i = 0; i < PPU_WRITE_QUEUE_SIZE; ++i) write(0x2105, uint8_t(i & 1 ? 0x01 : 0x02));
    ASSERT_EQ(ppu_write_queue.count, PPU_WRITE_QUEUE_SIZE);
    // Filling the last slot does not drain by itself; that waits for the write that finds no room.
    EXPECT_EQ(ppu.bg_mode, 0);
    write(0x2105, 0x05);
    EXPECT_EQ(ppu.bg_mode, 1);  // the drained records were applied, the last one being 0x01
    ASSERT_EQ(ppu_write_queue.count, 1u);
    EXPECT_EQ(ppu_write_queue.records[0].value, 0x05u);
    apply_all_queued_ppu_writes();
    EXPECT_EQ(ppu.bg_mode, 5);
}

// Only the count is checked here, not whether the pending record was applied or dropped.
TEST_F(WriteQueue, ResetEmptiesTheQueue) {
    write(0x2105, 0x01);
    reset_ppu();
    EXPECT_EQ(ppu_write_queue.count, 0u);
}

}  // namespace
