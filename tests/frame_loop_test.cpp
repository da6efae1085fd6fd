// Frame timing: lines per frame, V-blank and NMI lines, the timer IRQs and
// their scheduling, run over a flat bank with a stand-in opcode table whose
// every instruction costs the fetch plus one internal operation.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"

namespace {

struct Step {
    uint32_t line;
    int32_t cycle;  // cpu_cycles when the instruction starts
    uint32_t flags;
    uint8_t irq_sources;
    uint8_t status_4210;
};

// Global because the opcode handler is a plain function without arguments and cannot reach the
// fixture.
std::vector<Step> steps;
std::vector<uint8_t> bank(0x20000, 0);
std::vector<uint8_t> io(0x8000, 0);
OpcodeHandler fake_table[256];
bool acknowledge_irqs;  // each instruction acknowledges what it saw, as an IRQ handler would

void fake_instruction() {
    // The fetch has already been charged when a handler runs, so taking mem_speed off gives the
    // cycle at which the instruction began. The step is recorded before any acknowledgement, so it
    // still shows the sources that are about to be cleared.
    steps.push_back({cpu.v_counter, cpu.cpu_cycles - static_cast<int32_t>(cpu.mem_speed), cpu.cpu_flags,
                     cpu.irq_sources, io[0x4210]});
    if (acknowledge_irqs) lower_irq_source(0xFF);
    // With the fetch of 8 this makes 14 cycles per instruction, the figure behind the bounds in
    // the tests below.
    cpu.cpu_cycles += 6;
    // Returning to the same address keeps execution inside the bank however many instructions a
    // frame takes.
    cpu.pc_pointer = cpu.pc_base + 0x8000;
}

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        set_core_defaults();
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            memory.read_map[b] = memory.write_map[b] = bank.data();
            memory.block_speed[b] = 8 << 2;
        }
        // Both pointers lead to the same array, so a test can set a register through io and read
        // back what the frame loop stores there.
        memory.io_registers = io.data();
        register_file = io.data();
        std::fill(io.begin(), io.end(), 0);
        std::memset(&ppu, 0, sizeof ppu);
        ppu.screen_height = 224;
        reset_cpu();
        // With IRQs masked a raised IRQ stays pending instead of being taken, which leaves its
        // flag and sources visible in the steps.
        cpu.registers.p |= P_IRQ_DISABLE;
        cpu.nmi_delay = 4;
        // Every entry is the same handler, so the byte fetched from the bank does not matter.
        for (auto& h : fake_table) h = fake_instruction;
        cpu_decode.opcode_table = fake_table;
        cpu.pc_base = bank.data();
        cpu.pc_pointer = bank.data() + 0x8000;
        cpu.mem_speed = 8;
        cpu.mem_speed_x2 = 16;
        steps.clear();
        acknowledge_irqs = false;
    }

    // First step on which pred holds, or nullptr.
    template <typename Pred>
    const Step* first(Pred pred) {
        // The pointer refers into steps, so it must not be used after the list is cleared or
        // another frame is run.
        for (const Step& s : steps)
            if (pred(s)) return &s;
        return nullptr;
    }
};

}  // namespace

TEST_F(FrameLoop, LinesPerFrameAndCyclesPerLine) {
    struct Case {
        uint8_t pal;
        uint32_t h_max;
        uint32_t lines;
    } cases[] = {{0, 1368, 262}, {1, 1368, 312}, {0, 1778, 262}};
    for (const Case& c : cases) {
        SetUp();
        settings.pal_timing = c.pal;
        settings.h_max = c.h_max;
        settings.hblank_start = hblank_start_for(c.h_max);
        // This frame starts from the reset state and is thrown away, so that only the complete
        // frame after it is counted.
        run_frame();
        steps.clear();
        run_frame();  // a whole frame from line 0 to line 0
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().line, c.lines - 1);
        EXPECT_EQ(cpu.v_counter, 0u);
        const double instructions_per_line = static_cast<double>(c.h_max) / 14.0;
        // Cycles past the end of a line carry over to the next, so the count follows the average:
        // 1368 / 14 is about 97.7 per line, or about 25601 for 262 lines, with a tolerance of
        // 4.62.
        EXPECT_NEAR(static_cast<double>(steps.size()), c.lines * instructions_per_line, 2.0 + c.lines * 0.01)
            << "pal " << int(c.pal) << " h_max " << c.h_max;
        for (const Step& s : steps) ASSERT_LT(s.cycle, static_cast<int32_t>(c.h_max) + 14);
        EXPECT_EQ(cpu.cpu_flags & CPU_FLAG_END_OF_FRAME, 0u);
    }
}

TEST_F(FrameLoop, VblankNmiAndStatusLines) {
    struct Case {
        uint16_t height;
        uint8_t pal;
    } cases[] = {{224, 0}, {239, 0}, {224, 1}, {239, 1}};
    for (const Case& c : cases) {
        SetUp();
        ppu.screen_height = c.height;
        settings.pal_timing = c.pal;
        io[0x2100] = 0x80;  // forced blank stays on through V-blank
        io[0x4200] = 0x80;  // NMI enabled
        // The delay counts down per instruction, and even a 312-line frame holds only about 30500
        // of them, so the NMI cannot be taken before the frame wraps.
        cpu.nmi_delay = 100000;  // keep it pending: it must be dropped at line 1
        run_frame();
        run_frame();
        const Step* vblank = first([](const Step& s) { return s.status_4210 == 0x80; });
        ASSERT_NE(vblank, nullptr);
        EXPECT_EQ(vblank->line, c.height + 1u);
        EXPECT_TRUE(vblank->flags & CPU_FLAG_NMI);
        EXPECT_EQ(cpu.nmi_raised, 0) << "cleared at the frame wrap";
        EXPECT_EQ(ppu.forced_blank, 1);
        // Line 1 of the next frame clears $4210 and drops the NMI not yet taken.
        steps.clear();
        run_frame();
        const Step* line1 = first([](const Step& s) { return s.line == 1; });
        ASSERT_NE(line1, nullptr);
        EXPECT_EQ(line1->status_4210, 0);
        EXPECT_FALSE(line1->flags & CPU_FLAG_NMI);
    }
}

TEST_F(FrameLoop, NmiIsTakenAfterItsDelay) {
    io[0x4200] = 0x80;
    cpu.nmi_delay = 4;
    run_frame();
    run_frame();
    size_t raised = 0;
    while (raised < steps.size() && !(steps[raised].flags & CPU_FLAG_NMI)) ++raised;
    // If no step carried the flag, raised equals steps.size() and the test stops here instead of
    // indexing past the end.
    ASSERT_LT(raised + 4, steps.size());
    // Pending on the instruction that follows the V-blank event and on the
    // next three; the pass after them takes it.
    for (size_t i = raised; i < raised + 3; ++i) EXPECT_TRUE(steps[i].flags & CPU_FLAG_NMI) << i - raised;
    // With a delay of 4, three recorded instructions carry the flag and the fourth already runs
    // without it.
    EXPECT_FALSE(steps[raised + 3].flags & CPU_FLAG_NMI);
}

TEST_F(FrameLoop, VTimerIrqFiresAtTheStartOfItsLine) {
    ppu.v_irq_enabled = 1;
    ppu.v_timer = 100;
    run_frame();
    const Step* s = first([](const Step& st) { return st.irq_sources & IRQ_SOURCE_V_TIMER; });
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->line, 100u);
    EXPECT_LT(s->cycle, 14);
    EXPECT_TRUE(s->flags & CPU_FLAG_IRQ);
    EXPECT_EQ(s->irq_sources & IRQ_SOURCE_H_TIMER, 0);
}

TEST_F(FrameLoop, HTimerIrqFiresAtItsPositionOnEveryLine) {
    struct Case {
        uint16_t h_timer;
        int16_t position;
    } cases[] = {{171, 684}, {0, 0}, {256, 1023}, {342, 1367}, {300, 1200}};
    for (const Case& c : cases) {
        SetUp();
        ppu.h_irq_enabled = 1;
        ppu.h_timer = c.h_timer;
        // The timer is set directly in ppu, so the position derived from it has to be recomputed
        // by hand.
        update_h_irq_position();
        EXPECT_EQ(ppu.h_irq_position, c.position) << c.h_timer;
        // Without this the source would stay set after its first line and every later step would
        // be counted as another IRQ.
        acknowledge_irqs = true;
        run_frame();
        steps.clear();
        run_frame();
        // One slot for each line of a 262-line frame; the default settings must keep that timing,
        // or st.line would index past the end.
        std::vector<int> seen(262, 0);
        for (const Step& st : steps) {
            if (!(st.irq_sources & IRQ_SOURCE_H_TIMER)) continue;
            seen[st.line] += 1;
            EXPECT_GE(st.cycle, c.position) << "h_timer " << c.h_timer << " line " << st.line;
            EXPECT_LT(st.cycle, c.position + 28) << "h_timer " << c.h_timer << " line " << st.line;
        }
        for (int line = 1; line < 262; ++line) EXPECT_EQ(seen[line], 1) << "h_timer " << c.h_timer << " line " << line;
    }
}

TEST_F(FrameLoop, HAndVTimerTogetherFireOnlyAtThePositionOfTheVLine) {
    ppu.h_irq_enabled = 1;
    ppu.v_irq_enabled = 1;
    ppu.h_timer = 171;
    ppu.v_timer = 50;
    update_h_irq_position();
    run_frame();
    // Accepting any source means that an IRQ on an earlier line, or one raised by the V timer
    // alone, would be found first and fail the checks below.
    const Step* s = first([](const Step& st) { return st.irq_sources != 0; });
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->line, 50u);
    EXPECT_GE(s->cycle, 684);
    EXPECT_LT(s->cycle, 684 + 14);
    EXPECT_EQ(s->irq_sources, IRQ_SOURCE_H_TIMER);
}

TEST_F(FrameLoop, IrqRaisedDuringWaiEndsItButStaysPendingWhileMasked) {
    uint8_t* wai = bank.data() + 0x8123;
    cpu.pc_pointer = wai;
    cpu.in_wai = 1;
    raise_irq_source(IRQ_SOURCE_V_TIMER);
    EXPECT_EQ(cpu.pc_pointer, wai + 1);
    EXPECT_EQ(cpu.in_wai, 0);
    // An IRQ that ends a wait has no countdown, while one raised during normal execution starts at
    // 3, as the next test shows.
    EXPECT_EQ(cpu.irq_countdown, 0u);
    run_frame();
    EXPECT_TRUE(cpu.cpu_flags & CPU_FLAG_IRQ);
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_V_TIMER);
}

TEST_F(FrameLoop, IrqWithoutSourcesIsDroppedWhenItsCountdownEnds) {
    raise_irq_source(IRQ_SOURCE_H_TIMER);
    EXPECT_EQ(cpu.irq_countdown, 3u);
    // Writing the field directly bypasses lower_irq_source, which would also have dropped the flag
    // along with the last source.
    cpu.irq_sources = 0;  // acknowledged by a register read, the flag left behind
    run_frame();
    ASSERT_GE(steps.size(), 5u);
    EXPECT_TRUE(steps[2].flags & CPU_FLAG_IRQ);
    EXPECT_FALSE(steps[4].flags & CPU_FLAG_IRQ);
    lower_irq_source(0xFF);
    raise_irq_source(0x80);
    raise_irq_source(0x20);
    // One source is still raised, so the flag must survive; it falls only when 0x20 is lowered
    // too.
    lower_irq_source(0x80);
    EXPECT_TRUE(cpu.cpu_flags & CPU_FLAG_IRQ);
    lower_irq_source(0x20);
    EXPECT_FALSE(cpu.cpu_flags & CPU_FLAG_IRQ);
}

TEST_F(FrameLoop, SoundClockIsZeroAfterEveryLineWithSoundOff) {
    cpu.sound_run_mode = 0;
    cpu.sound_cycles = 5000;
    run_frame();
    EXPECT_EQ(cpu.sound_cycles, 0);
}

TEST_F(FrameLoop, OamAddressReloadsAtVblankUnlessForcedBlank) {
    ppu.saved_oam_address = 0x0A4;
    ppu.oam_address = 0x1FF;
    ppu.oam_flip = 1;
    ppu.oam_priority_rotation = 1;
    io[0x2100] = 0x0F;
    run_frame();
    EXPECT_EQ(ppu.oam_address, 0x0A4);
    EXPECT_EQ(ppu.oam_flip, 0);
    // The saved address 0x0A4 is halved to get the sprite: 164 / 2 = 82, or 0x52.
    EXPECT_EQ(ppu.first_sprite, 0x52);
    EXPECT_EQ(ppu.forced_blank, 0);

    // A value other than the saved one shows whether a reload took place; with bit 7 of $2100 set
    // it must stay.
    ppu.oam_address = 0x1FF;
    io[0x2100] = 0x80;
    run_frame();
    EXPECT_EQ(ppu.oam_address, 0x1FF);
}

// The visible-sprite list starts at the first sprite, so a reload that
// moves it makes the list stale; one that keeps it leaves the list alone.
TEST_F(FrameLoop, FirstSpriteReloadMarksTheSpriteListStale) {
    struct Case {
        uint8_t rotation;
        uint16_t saved_address;
        uint8_t first_before;
        uint8_t first_after;
        uint8_t stale;
    };
    const Case cases[] = {
        {1, 0x0A4, 0x00, 0x52, 1},  // rotation on: the scan starts at the saved sprite
        {1, 0x0A4, 0x52, 0x52, 0},  // already there
        {0, 0x0A4, 0x52, 0x00, 1},  // rotation off: back to sprite 0
        {0, 0x0A4, 0x00, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rotation) << " " << int(c.first_before));
        ppu.saved_oam_address = c.saved_address;
        ppu.oam_priority_rotation = c.rotation;
        ppu.first_sprite = c.first_before;
        // SetUp is not run between these cases, so a 1 left by the first would make the second,
        // which expects 0, fail.
        ppu_render.obj_list_stale = 0;
        ppu_render.render_this_frame = 0;
        io[0x2100] = 0x0F;
        run_frame();
        EXPECT_EQ(ppu.first_sprite, c.first_after);
        EXPECT_EQ(ppu_render.obj_list_stale, c.stale);
    }
}
