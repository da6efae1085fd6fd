// Timer interrupts programmed through the ports: $4207-$420A set the H and
// V positions and $4200 enables them; run over whole frames with a stand-in
// opcode table whose every instruction costs 14 master cycles and, like an
// IRQ handler, acknowledges through $4211 what it saw.
#include <gtest/gtest.h>
#include <vector>
#include "core/core_settings.h"
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"
#include "tests/support/port_fixture.h"

namespace {

// Programs the timers through write_cpu_port, runs frames with run_frame and judges them by a log
// of the interrupts seen. The one handler in the opcode table, fake_instruction, appends an entry
// to irqs whenever cpu.irq_sources is non-zero, so the log is the path from the frame loop back to
// the tests. Positions are written before $4200 enables a timer, and irqs is cleared wherever
// earlier frames must not count. Tests that loop over several positions call SetUp again, so that
// each case starts from a reset console.
struct Irq {
    uint32_t line;
    int32_t cycle;
    uint8_t timeup;  // what the $4211 read returned
    uint8_t sources;
};

std::vector<Irq> irqs;
OpcodeHandler fake_table[256];

void fake_instruction() {
    // Copied before the $4211 read below, which acknowledges the interrupt.
    const uint8_t sources = cpu.irq_sources;
    if (sources) {
        // The opcode fetch is already charged when the handler runs, so taking mem_speed off gives
        // the cycle at which the instruction began.
        const int32_t start = cpu.cpu_cycles - static_cast<int32_t>(cpu.mem_speed);
        irqs.push_back({cpu.v_counter, start, read_cpu_port(0x4211), sources});
    }
    cpu.cpu_cycles += 6;
    // Puts the pointer back to $1000 after each fetch, so whole frames can run without leaving the
    // buffer.
    cpu.pc_pointer = cpu.pc_base + 0x1000;
}

}  // namespace

class TimerIrqs : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_flat_console();
        reset_cpu();
        cpu.registers.p |= P_IRQ_DISABLE;
        cpu.nmi_delay = 4;
        for (auto& h : fake_table) h = fake_instruction;
        cpu_decode.opcode_table = fake_table;
        cpu.pc_base = memory.ram;
        cpu.pc_pointer = memory.ram + 0x1000;
        cpu.mem_speed = 8;
        cpu.mem_speed_x2 = 16;
        irqs.clear();
    }
    void timers(uint16_t h, uint16_t v) {
        write_cpu_port(h & 0xFF, 0x4207);
        write_cpu_port(h >> 8, 0x4208);
        write_cpu_port(v & 0xFF, 0x4209);
        write_cpu_port(v >> 8, 0x420A);
    }
};

TEST_F(TimerIrqs, VTimerFiresAtTheStartOfItsLine) {
    const uint16_t lines[] = {1, 100, 225, 261, 0x100 | 5};
    for (uint16_t v : lines) {
        SetUp();
        timers(0, v);
        write_cpu_port(0x20, 0x4200);
        run_frame();
        run_frame();
        ASSERT_EQ(irqs.size(), v < 262 ? 2u : 0u) << "line " << v << ": once per frame";
        for (const Irq& irq : irqs) {
            EXPECT_EQ(irq.line, v);
            // Instructions are 14 cycles apart, so the first one to begin on the line starts at
            // cycle 0 to 13.
            EXPECT_LT(irq.cycle, 14) << "line " << v;
            EXPECT_EQ(irq.timeup, 0x80);
            EXPECT_EQ(irq.sources, IRQ_SOURCE_V_TIMER);
        }
    }
}

TEST_F(TimerIrqs, HTimerFiresAtItsPositionOnEveryLine) {
    struct Case {
        uint16_t h;
        int32_t position;
    } cases[] = {{171, 684}, {0, 0}, {256, 1023}, {340, 1360}};
    for (const Case& c : cases) {
        SetUp();
        timers(c.h, 0);
        write_cpu_port(0x10, 0x4200);
        run_frame();
        // Drops the first frame, in which the timer was switched on, so the count covers one later
        // frame.
        irqs.clear();
        run_frame();
        EXPECT_GE(irqs.size(), 261u) << "h " << c.h;
        EXPECT_LE(irqs.size(), 262u) << "h " << c.h;
        for (const Irq& irq : irqs) {
            ASSERT_GE(irq.cycle, c.position) << "h " << c.h << " line " << irq.line;
            ASSERT_LT(irq.cycle, c.position + 28) << "h " << c.h << " line " << irq.line;
            ASSERT_EQ(irq.sources, IRQ_SOURCE_H_TIMER);
            ASSERT_EQ(irq.timeup & 0x80, 0x80);
        }
    }
}

TEST_F(TimerIrqs, BothTimersFireOnlyAtTheHPositionOfTheVLine) {
    timers(200, 77);
    write_cpu_port(0x30, 0x4200);
    run_frame();
    run_frame();
    ASSERT_EQ(irqs.size(), 2u);
    for (const Irq& irq : irqs) {
        EXPECT_EQ(irq.line, 77u);
        // 1368 * 200 / 342 is 800, so the interrupt must be seen from cycle 800 to 813, within one
        // instruction.
        EXPECT_GE(irq.cycle, 1368 * 200 / 342);
        EXPECT_LT(irq.cycle, 1368 * 200 / 342 + 14);
        EXPECT_EQ(irq.sources, IRQ_SOURCE_H_TIMER);
    }
}

TEST_F(TimerIrqs, DisablingStopsThemAndMovingTheLineFollows) {
    timers(0, 50);
    write_cpu_port(0x20, 0x4200);
    run_frame();
    // Only the low byte changes; the high byte is still 0 from timers(0, 50), and the enable bit
    // stays set.
    write_cpu_port(60, 0x4209);
    irqs.clear();
    run_frame();
    ASSERT_EQ(irqs.size(), 1u);
    EXPECT_EQ(irqs[0].line, 60u);
    write_cpu_port(0x00, 0x4200);
    irqs.clear();
    run_frame();
    EXPECT_TRUE(irqs.empty());
}
