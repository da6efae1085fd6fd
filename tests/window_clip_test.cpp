// Window clipping: one layer's spans over every window combination, logic
// mode and inversion, the colour-window modes and the colour-window limit.
#include "support/ppu_fixture.h"
#include <vector>

namespace {

using Span = std::pair<uint32_t, uint32_t>;

// Gathers one layer's spans from the record, which is indexed by span first and layer second.
// Spans are half-open, so {0, 20} covers columns 0 to 19. An empty result means a count of 0,
// which stands for "not clipped". A layer masked everywhere has one empty span instead, {1, 0}.
std::vector<Span> spans_of(const ClipRecord& record, int layer) {
    std::vector<Span> spans;
    for (uint32_t k = 0; k < record.count[layer]; ++k) spans.push_back({record.left[k][layer], record.right[k][layer]});
    return spans;
}

// The helpers write the global ppu registers and compute nothing. A test can therefore compute one
// layer, change the registers and compute another into the same record.
class WindowClip : public PpuFixture {
protected:
    // Both edges are inclusive: 20 and 40 mask columns 20 to 40, so drawing resumes at 41. A left
    // edge above the right one makes an empty window.
    static void windows(uint8_t l1, uint8_t r1, uint8_t l2, uint8_t r2) {
        ppu.window1_left = l1;
        ppu.window1_right = r1;
        ppu.window2_left = l2;
        ppu.window2_right = r2;
    }
    // With an "in" flag true the window masks its inside, with false its outside. Logic combines
    // the masked areas of two enabled windows: 0 OR, 1 AND, 2 XOR, 3 XNOR.
    static void layer_windows(int layer, bool w1, bool in1, bool w2, bool in2, uint8_t logic) {
        ppu.window1_enabled[layer] = w1;
        ppu.window1_inside[layer] = in1;
        ppu.window2_enabled[layer] = w2;
        ppu.window2_inside[layer] = in2;
        ppu.window_logic[layer] = logic;
    }
};

// The expected spans are the columns drawn, or the masked columns when invert is 1.
struct LayerCase {
    const char* name;
    uint8_t l1, r1, l2, r2;
    bool w1, in1, w2, in2;
    uint8_t logic;
    int invert;
    std::vector<Span> expected;
};

TEST_F(WindowClip, OneLayerOverWindowsLogicAndInversion) {
    // The XOR row, traced: the windows mask [20,41) and [30,61), exactly one of them covers
    // [20,30) and [41,61), and what remains to draw is [0,20), [30,41) and [61,256).
    const LayerCase cases[] = {
        {"window 1 alone", 20, 40, 0, 0, true, true, false, true, 0, 0, {{0, 20}, {41, 256}}},
        {"window 1 inverted", 20, 40, 0, 0, true, false, false, true, 0, 0, {{20, 41}}},
        {"window 2 alone", 0, 0, 100, 150, false, true, true, true, 0, 0, {{0, 100}, {151, 256}}},
        {"left above right masks nothing", 50, 10, 0, 0, true, true, false, true, 0, 0, {{0, 256}}},
        {"full width masks everything", 0, 255, 0, 0, true, true, false, true, 0, 0, {{1, 0}}},
        {"inverted empty window keeps its range", 50, 10, 0, 0, true, false, false, true, 0, 0, {{50, 11}}},
        {"window at the left edge", 0, 9, 0, 0, true, true, false, true, 0, 0, {{10, 256}}},
        {"window at the right edge", 200, 255, 0, 0, true, true, false, true, 0, 0, {{0, 200}}},
        {"OR", 20, 40, 30, 60, true, true, true, true, 0, 0, {{0, 20}, {61, 256}}},
        {"AND", 20, 40, 30, 60, true, true, true, true, 1, 0, {{0, 30}, {41, 256}}},
        {"XOR", 20, 40, 30, 60, true, true, true, true, 2, 0, {{0, 20}, {30, 41}, {61, 256}}},
        {"XNOR", 20, 40, 30, 60, true, true, true, true, 3, 0, {{20, 30}, {41, 61}}},
        {"OR with window 2 inverted", 20, 40, 30, 60, true, true, true, false, 0, 0, {{41, 61}}},
        {"AND with both inverted", 20, 40, 30, 60, true, false, true, false, 1, 0, {{20, 61}}},
        {"XOR of disjoint windows", 10, 19, 30, 39, true, true, true, true, 2, 0, {{0, 10}, {20, 30}, {40, 256}}},
        {"XOR of equal windows draws everything", 10, 19, 10, 19, true, true, true, true, 2, 0, {{0, 256}}},
        {"XNOR of equal windows draws nothing", 10, 19, 10, 19, true, true, true, true, 3, 0, {{1, 0}}},
        {"touching windows join", 10, 19, 20, 29, true, true, true, true, 0, 0, {{0, 10}, {30, 256}}},
        {"inverted result is the masked set", 20, 40, 30, 60, true, true, true, true, 2, 1, {{20, 30}, {41, 61}}},
        {"inverted lone window", 20, 40, 0, 0, true, true, false, true, 0, 1, {{20, 41}}},
        {"inverted lone empty window", 60, 59, 0, 0, true, true, false, true, 0, 1, {{60, 60}}},
        {"no window enabled", 20, 40, 30, 60, false, true, false, true, 0, 0, {}},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        windows(c.l1, c.r1, c.l2, c.r2);
        // Inversion is tried on the colour window's own entry, the plain cases on an ordinary
        // layer.
        int layer = c.invert ? LAYER_COLOUR_WINDOW : LAYER_BG2;
        layer_windows(layer, c.w1, c.in1, c.w2, c.in2, c.logic);
        // A zeroed record has a colour-window count of 0, so no colour span limits the BG2 cases.
        ClipRecord record{};
        compute_layer_clip(c.invert, layer, 1, record);
        EXPECT_EQ(spans_of(record, layer), c.expected);
    }
}

TEST_F(WindowClip, UnmaskedLayerWithoutColourWindowStaysUnclipped) {
    windows(20, 40, 0, 0);
    layer_windows(LAYER_BG1, true, true, false, true, 0);
    ClipRecord record{};
    // A stale count shows that the call must write 0 itself. The third argument, 0, turns masking
    // off even though window 1 is enabled for the layer.
    record.count[LAYER_BG1] = 3;
    compute_layer_clip(0, LAYER_BG1, 0, record);
    EXPECT_EQ(record.count[LAYER_BG1], 0u);
}

TEST_F(WindowClip, ColourWindowLimitsEachSpanToTheLastColourSpanItMeets) {
    windows(20, 40, 100, 199);
    layer_windows(LAYER_BG1, true, true, false, true, 0);            // own: [0,20) [41,256)
    layer_windows(LAYER_COLOUR_WINDOW, false, true, true, true, 0);  // drawn: [0,100) [200,256)
    ClipRecord record{};
    // The colour window has to be computed first, because the later calls read its spans from this
    // same record.
    compute_layer_clip(0, LAYER_COLOUR_WINDOW, 1, record);
    ASSERT_EQ(spans_of(record, LAYER_COLOUR_WINDOW), (std::vector<Span>{{0, 100}, {200, 256}}));
    compute_layer_clip(0, LAYER_BG1, 1, record);
    // [41,256) meets both colour spans and keeps only its overlap with the last, [200,256);
    // columns 41 to 99 are not kept. [0,20) meets only [0,100) and stays whole.
    EXPECT_EQ(spans_of(record, LAYER_BG1), (std::vector<Span>{{0, 20}, {200, 256}}));
    // A layer without masking takes the colour window's spans.
    compute_layer_clip(0, LAYER_BG3, 0, record);
    EXPECT_EQ(spans_of(record, LAYER_BG3), (std::vector<Span>{{0, 100}, {200, 256}}));
    // A span meeting no colour span becomes empty; the count stays.
    windows(99, 199, 100, 199);
    layer_windows(LAYER_BG2, true, false, false, true, 0);  // own: [99,200)
    layer_windows(LAYER_COLOUR_WINDOW, false, true, true, false, 0);
    compute_layer_clip(0, LAYER_COLOUR_WINDOW, 1, record);  // drawn: [100,200)
    // Only window 1 moves here. The colour spans already in the record stay at [100,200).
    windows(20, 40, 100, 199);
    layer_windows(LAYER_BG2, true, true, false, true, 0);  // own: [0,20) [41,256)
    compute_layer_clip(0, LAYER_BG2, 1, record);
    // [0,20) misses [100,200) and becomes {1, 0}, while [41,256) is cut to [100,200).
    EXPECT_EQ(spans_of(record, LAYER_BG2), (std::vector<Span>{{1, 0}, {100, 200}}));
}

// Starts each test with window 1 masking columns 20 to 40 on every layer, the colour window
// included, and with all five layers shown and masked on both screens.
class ClipWindows : public WindowClip {
protected:
    void SetUp() override {
        WindowClip::SetUp();
        windows(20, 40, 0, 0);
        for (int layer = 0; layer < WINDOW_LAYERS; ++layer) layer_windows(layer, true, true, false, true, 0);
        render_state.main_layers = render_state.main_window_layers = 0x1F;
        render_state.subscreen_layers = render_state.subscreen_window_layers = 0x1F;
    }
};

TEST_F(ClipWindows, ColourModeThreeHidesEveryLayerOfThatScreen) {
    // Bits 6-7 select the main screen's colour mode and bits 4-5 the sub screen's, so 0xC0 gives
    // main mode 3 and sub mode 0.
    render_state.colour_select = 0xC0;
    compute_clip_windows();
    const ClipRecord& main = ppu_render.clip[CLIP_MAIN];
    for (int layer = 0; layer < WINDOW_LAYERS; ++layer) {
        // A count of 0 would mean unclipped, and the loop below would then pass without checking a
        // span.
        ASSERT_GE(main.count[layer], 1u) << layer;
        for (uint32_t k = 0; k < main.count[layer]; ++k)
            EXPECT_GE(main.left[k][layer], main.right[k][layer]) << layer;
    }
    // Masked layers keep their span count, each span emptied by the colour window.
    EXPECT_EQ(main.count[LAYER_BG1], 2u);
    EXPECT_EQ(main.count[LAYER_COLOUR_WINDOW], 1u);
    // The sub screen is in mode 0, so its layers keep their own spans.
    EXPECT_EQ(spans_of(ppu_render.clip[CLIP_SUB], LAYER_BG1), (std::vector<Span>{{0, 20}, {41, 256}}));
    EXPECT_EQ(ppu.windows_changed, 0);
}

TEST_F(ClipWindows, ColourModeZeroLeavesUnmaskedLayersUnclipped) {
    render_state.colour_select = 0x00;
    // Every layer still has window 1 enabled, but only bit 0, BG1, asks for masking on the main
    // screen.
    render_state.main_window_layers = 0x01;
    compute_clip_windows();
    const ClipRecord& main = ppu_render.clip[CLIP_MAIN];
    EXPECT_EQ(main.count[LAYER_COLOUR_WINDOW], 0u);
    EXPECT_EQ(main.count[LAYER_BG2], 0u);
    EXPECT_EQ(main.count[LAYER_OBJ], 0u);
    EXPECT_EQ(spans_of(main, LAYER_BG1), (std::vector<Span>{{0, 20}, {41, 256}}));
}

TEST_F(ClipWindows, ColourModesOneAndTwoComplementEachOther) {
    render_state.colour_select = 0x10;  // sub-screen mode 1: inside the colour window
    render_state.subscreen_window_layers = 0;
    compute_clip_windows();
    EXPECT_EQ(spans_of(ppu_render.clip[CLIP_SUB], LAYER_COLOUR_WINDOW), (std::vector<Span>{{20, 41}}));
    // BG4 has no masking of its own here, so it takes the colour window's span.
    EXPECT_EQ(spans_of(ppu_render.clip[CLIP_SUB], LAYER_BG4), (std::vector<Span>{{20, 41}}));
    EXPECT_EQ(ppu_render.clip[CLIP_MAIN].count[LAYER_COLOUR_WINDOW], 0u);
    // This replaces the whole register, so the sub screen returns to mode 0 as the main screen
    // enters mode 2.
    render_state.colour_select = 0x80;  // main mode 2: outside it
    compute_clip_windows();
    EXPECT_EQ(spans_of(ppu_render.clip[CLIP_MAIN], LAYER_COLOUR_WINDOW), (std::vector<Span>{{0, 20}, {41, 256}}));
}

TEST_F(ClipWindows, SubScreenUsesItsOwnLayerRegisters) {
    render_state.colour_select = 0;
    render_state.subscreen_layers = 0x02;
    // BG1 has its masking bit set but is not among the sub screen's layers, so it gets no spans.
    // Masking needs both bits, as BG2 has.
    render_state.subscreen_window_layers = 0x03;
    compute_clip_windows();
    EXPECT_EQ(ppu_render.clip[CLIP_SUB].count[LAYER_BG1], 0u);
    EXPECT_EQ(ppu_render.clip[CLIP_SUB].count[LAYER_BG2], 2u);
}

TEST_F(ClipWindows, ResetWindowsAreEmptyAndDrawEverywhere) {
    // The reset must follow SetUp to discard the 20 to 40 window, and BG1's masking is set again
    // after it.
    reset_ppu();
    layer_windows(LAYER_BG1, true, true, false, true, 0);
    render_state.main_layers = render_state.main_window_layers = 0x01;
    compute_clip_windows();
    // Equal edges would still mask one column, so a full span shows that reset leaves the left
    // edge above the right. BG1 is masked by an empty window, hence one span and not a count of 0.
    EXPECT_EQ(spans_of(ppu_render.clip[CLIP_MAIN], LAYER_BG1), (std::vector<Span>{{0, 256}}));
}

}  // namespace
