// The status, acknowledge and enable registers of the processor page, the
// channel registers, FastROM and the costs of the $4000-$41FF page.
#include <gtest/gtest.h>
#include "core/core_settings.h"
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/game_quirks.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"
#include "tests/support/port_fixture.h"

// Exercises the processor's register page by writing and reading ports, then looks at what they
// changed in the shared globals: cpu, ppu, ppu_render, memory, dma_channels and the raw bytes in
// register_file. Some registers return the stored byte, others are computed on reading or have
// side effects, and the cases tell these apart. SetUp rebuilds the console and clears the quirks
// before each test, and looping tests call it again so that one case cannot colour the next.
class CpuPorts : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_flat_console();
        game_quirks = GameQuirks{};
    }
    // The quirks are global, so clearing them here keeps a switched quirk from reaching tests
    // outside this fixture.
    void TearDown() override { game_quirks = GameQuirks{}; }
};

TEST_F(CpuPorts, LowPageCostsSixCyclesAndReadsBack) {
    struct Case {
        // $4000 and $4001 answer $40 whatever was written, while the two addresses after them
        // return the stored byte.
        uint16_t address;
        uint8_t written, read;
    } cases[] = {{0x4000, 0x12, 0x40}, {0x4001, 0x12, 0x40}, {0x4002, 0x12, 0x12}, {0x41FF, 0x99, 0x99}};
    for (const Case& c : cases) {
        cpu.cpu_cycles = 0;
        write_cpu_port(c.written, c.address);
        EXPECT_EQ(cpu.cpu_cycles, 6);
        EXPECT_EQ(read_cpu_port(c.address), c.read) << std::hex << c.address;
        EXPECT_EQ(cpu.cpu_cycles, 12);
    }
    cpu.cpu_cycles = 0;
    write_cpu_port(0x77, 0x4800);
    EXPECT_EQ(read_cpu_port(0x4800), 0x77);
    EXPECT_EQ(cpu.cpu_cycles, 0) << "the upper page has no extra cost";
}

TEST_F(CpuPorts, RdnmiReadClearsItself) {
    uint8_t opcode = 0;
    cpu.opcode_start = &opcode;
    register_file[0x4210] = 0x80;
    EXPECT_EQ(read_cpu_port(0x4210), 0x80);
    // The read records the address of the current instruction as wait_address, which is why the
    // test supplies an opcode_start to compare with.
    EXPECT_EQ(cpu.wait_address, &opcode);
    EXPECT_EQ(read_cpu_port(0x4210), 0x00);
    register_file[0x4210] = 0x80;
    write_cpu_port(0x55, 0x4210);
    EXPECT_EQ(register_file[0x4210], 0) << "a write clears it and is not stored";
}

TEST_F(CpuPorts, HvbjoyFollowsTheLineAndHblank) {
    struct Case {
        uint32_t line;
        int32_t cycles;
        uint16_t height;
        uint8_t status;
    } cases[] = {
        {0, 0, 224, 0x00},      {0, 1024, 224, 0x40},   {224, 1023, 224, 0x00}, {225, 0, 224, 0x81},
        {227, 1100, 224, 0xC1}, {228, 0, 224, 0x80},    {261, 1300, 224, 0xC0}, {239, 0, 239, 0x00},
        {240, 0, 239, 0x81},    {243, 1024, 239, 0xC0},
    };
    for (const Case& c : cases) {
        cpu.v_counter = c.line;
        cpu.cpu_cycles = c.cycles;
        ppu.screen_height = c.height;
        // A write of $FF first shows that the status is computed and not read from a stored byte.
        write_cpu_port(0xFF, 0x4212);
        EXPECT_EQ(read_cpu_port(0x4212), c.status) << "line " << c.line << " cycle " << c.cycles;
    }
}

TEST_F(CpuPorts, TimeupReportsAndAcknowledgesTimerSources) {
    cpu.irq_sources = IRQ_SOURCE_V_TIMER;
    cpu.cpu_flags = CPU_FLAG_IRQ;
    cpu.cpu_cycles = 1100;
    // Bit 7 reports the timer and bit 6 the horizontal blank, as cycle 1100 is past 1024. The read
    // also removes the timer source, and the IRQ flag falls because no source is left.
    EXPECT_EQ(read_cpu_port(0x4211), 0xC0);
    EXPECT_EQ(cpu.irq_sources, 0);
    EXPECT_EQ(cpu.cpu_flags & CPU_FLAG_IRQ, 0u);
    cpu.cpu_cycles = 10;
    EXPECT_EQ(read_cpu_port(0x4211), 0x00);

    // Another source keeps the IRQ pending.
    cpu.irq_sources = IRQ_SOURCE_H_TIMER | IRQ_SOURCE_SUPERFX;
    cpu.cpu_flags = CPU_FLAG_IRQ;
    EXPECT_EQ(read_cpu_port(0x4211), 0x80);
    // Only the timer sources are acknowledged here; the SuperFX source stays and holds the IRQ
    // flag up.
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_SUPERFX);
    EXPECT_TRUE(cpu.cpu_flags & CPU_FLAG_IRQ);
    write_cpu_port(0, 0x4211);
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_SUPERFX);
    cpu.irq_sources |= IRQ_SOURCE_H_TIMER;
    // A write acknowledges just as a read does, whatever its value.
    write_cpu_port(0, 0x4211);
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_SUPERFX);
}

TEST_F(CpuPorts, MdmaenReadsAlternateAndHdmaenIsTheMask) {
    EXPECT_EQ(read_cpu_port(0x420B), 1);
    EXPECT_EQ(read_cpu_port(0x420B), 0);
    EXPECT_EQ(read_cpu_port(0x420B), 1);
    write_cpu_port(0xA5, 0x420C);
    EXPECT_EQ(ppu_render.hdma_mask, 0xA5);
    EXPECT_EQ(read_cpu_port(0x420C), 0xA5);
    // Changing the mask behind the port's back shows that the read comes from hdma_mask.
    ppu_render.hdma_mask = 0x01;
    EXPECT_EQ(read_cpu_port(0x420C), 0x01);
}

TEST_F(CpuPorts, TimerValuesReadBack) {
    write_cpu_port(0x34, 0x4207);
    // The timers have 9 bits, so just bit 0 of the high register counts: $FF and $34 make $134,
    // and the read returns $01.
    write_cpu_port(0xFF, 0x4208);
    write_cpu_port(0x56, 0x4209);
    write_cpu_port(0x03, 0x420A);
    EXPECT_EQ(ppu.h_timer, 0x134);
    EXPECT_EQ(ppu.v_timer, 0x156);
    EXPECT_EQ(read_cpu_port(0x4207), 0x34);
    EXPECT_EQ(read_cpu_port(0x4208), 0x01);
    EXPECT_EQ(read_cpu_port(0x4209), 0x56);
    EXPECT_EQ(read_cpu_port(0x420A), 0x01);
}

TEST_F(CpuPorts, ChannelRegistersDecodeAndReadBack) {
    // $DB is 1101 1011: direction, indirect, decrement and fixed are set, and the low three bits
    // give mode 3. The second-lowest hex digit of the address selects the channel, here 1.
    write_cpu_port(0xDB, 0x4310);
    const DmaChannel& ch = dma_channels[1];
    EXPECT_EQ(ch.direction, 1);
    EXPECT_EQ(ch.indirect, 1);
    EXPECT_EQ(ch.a_decrement, 1);
    EXPECT_EQ(ch.a_fixed, 1);
    EXPECT_EQ(ch.transfer_mode, 3);
    write_cpu_port(0x18, 0x4311);
    write_cpu_port(0x34, 0x4312);
    write_cpu_port(0x12, 0x4313);
    write_cpu_port(0x7E, 0x4314);
    write_cpu_port(0x78, 0x4315);
    write_cpu_port(0x56, 0x4316);
    write_cpu_port(0x9A, 0x4317);
    write_cpu_port(0xBC, 0x4318);
    write_cpu_port(0xDE, 0x4319);
    EXPECT_EQ(ch.b_address, 0x18);
    EXPECT_EQ(ch.a_address, 0x1234);
    EXPECT_EQ(ch.a_bank, 0x7E);
    EXPECT_EQ(ch.transfer_count, 0x5678);
    // $4315 and $4316 feed both the transfer count and the indirect address, so one pair of writes
    // must update the two fields.
    EXPECT_EQ(ch.indirect_address, 0x5678);
    EXPECT_EQ(ch.indirect_bank, 0x9A);
    EXPECT_EQ(ch.table_address, 0xDEBC);
    for (uint16_t a = 0x4310; a <= 0x4319; ++a) EXPECT_NE(read_cpu_port(a), 0) << std::hex << a;
    EXPECT_EQ(read_cpu_port(0x4317), 0x9A);

    write_cpu_port(0x85, 0x431A);
    EXPECT_EQ(ch.line_counter, 5);
    // Bit 7 is stored inverted: $85 gives a count of 5 with single_transfer 0, and $05 gives the
    // same count with 1.
    EXPECT_EQ(ch.single_transfer, 0);
    write_cpu_port(0x05, 0x431A);
    EXPECT_EQ(ch.single_transfer, 1);
    dma_channels[1].line_counter = 3;
    EXPECT_EQ(read_cpu_port(0x431A), 0x05) << "the stored byte while the channel's HDMA is off";
    // Bit 1 is channel 1. With its HDMA on, the read returns the live counter instead of the
    // stored byte.
    ppu_render.hdma_mask = 0x02;
    EXPECT_EQ(read_cpu_port(0x431A), 3);

    write_cpu_port(0x42, 0x431F);
    // $431F is an alias whose byte is kept at $431B, so a write to either address is seen at both.
    EXPECT_EQ(register_file[0x431B], 0x42);
    EXPECT_EQ(read_cpu_port(0x431B), 0x42);
    EXPECT_EQ(read_cpu_port(0x431F), 0x42);
    write_cpu_port(0x43, 0x431B);
    EXPECT_EQ(read_cpu_port(0x431F), 0x43);
}

TEST_F(CpuPorts, RegistersThatMoveTheHdmaDataDropItsPosition) {
    struct Case {
        // The bank, count or indirect address, indirect bank and table address drop the cached
        // position; control, B address, A address and line counter leave it alone.
        uint16_t address;
        bool drops;
    } cases[] = {{0x4320, false}, {0x4321, false}, {0x4322, false}, {0x4323, false}, {0x4324, true},
                 {0x4325, true},  {0x4326, true},  {0x4327, true},  {0x4328, true},  {0x4329, true},
                 {0x432A, false}, {0x432B, false}};
    for (const Case& c : cases) {
        dma_channels[2].hdma_pointer_valid = 1;
        write_cpu_port(0x11, c.address);
        EXPECT_EQ(dma_channels[2].hdma_pointer_valid == 0, c.drops) << std::hex << c.address;
    }
}

TEST_F(CpuPorts, ResetChannelsGivesPowerOnValues) {
    reset_dma_channels();
    for (int i = 0; i < DMA_CHANNEL_COUNT; ++i) {
        const DmaChannel& ch = dma_channels[i];
        EXPECT_EQ(ch.direction, 0);
        EXPECT_EQ(ch.a_fixed, 1);
        // The fields are set on their own, not decoded from the bytes: the control byte reads $FF,
        // yet direction is 0.
        EXPECT_EQ(ch.transfer_mode, 0xFF);
        EXPECT_EQ(ch.a_bank, 0xFF);
        EXPECT_EQ(ch.a_address, 0xFFFF);
        EXPECT_EQ(ch.table_address, 0xFFFF);
        EXPECT_EQ(ch.b_address, 0xFF);
        EXPECT_EQ(ch.transfer_count, 0xFFFF);
        for (int r = 0; r <= 0xB; ++r) EXPECT_EQ(register_file[0x4300 + i * 16 + r], 0xFF);
        EXPECT_EQ(register_file[0x4300 + i * 16 + 0xF], 0xFF);
        EXPECT_EQ(register_file[0x4300 + i * 16 + 0xC], 0x00);
    }
}

TEST_F(CpuPorts, FastRomRefreshesOnlyWhenBitZeroChanges) {
    // Block numbers are addresses shifted right by 12, so these are $80:8000 and $00:8000. Only
    // the first may become fast; speed words hold the cycles shifted left by 2.
    const uint32_t rom_block = 0x808;
    const uint32_t low_rom_block = 0x008;
    memory.block_is_rom[rom_block] = memory.block_is_rom[low_rom_block] = 1;
    write_cpu_port(0x01, 0x420D);
    EXPECT_EQ(cpu.fastrom_speed, 6u);
    EXPECT_EQ(memory.block_speed[rom_block], 6u << 2);
    EXPECT_EQ(memory.block_speed[low_rom_block], 8u << 2);
    // 99 is a marker that a refresh would overwrite.
    memory.block_speed[rom_block] = 99;
    write_cpu_port(0x03, 0x420D);
    EXPECT_EQ(memory.block_speed[rom_block], 99u) << "bit 0 unchanged: no refresh";
    write_cpu_port(0x00, 0x420D);
    EXPECT_EQ(cpu.fastrom_speed, 8u);
    EXPECT_EQ(memory.block_speed[rom_block], 8u << 2);
}

TEST_F(CpuPorts, EnablingTheVTimerOnItsLine) {
    for (uint8_t keep : {0, 1}) {
        SetUp();
        // Must follow SetUp and precede the write to $4200, which consults it: with 1 the timer
        // fires at once on the current line, with 0 it does not.
        settings.keep_timer_irqs = keep;
        cpu.v_counter = 40;
        write_cpu_port(40, 0x4209);
        write_cpu_port(0x20, 0x4200);
        EXPECT_EQ(ppu.v_irq_enabled, 1);
        EXPECT_EQ(cpu.irq_sources == IRQ_SOURCE_V_TIMER, keep == 1) << "keep " << int(keep);
        EXPECT_EQ((cpu.cpu_flags & CPU_FLAG_IRQ) != 0, keep == 1);
    }
}

TEST_F(CpuPorts, VTimerWrittenToTheCurrentLineWhileEnabled) {
    cpu.v_counter = 12;
    write_cpu_port(0x20, 0x4200);
    write_cpu_port(12, 0x4209);
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_V_TIMER);
    // Clearing the source by hand makes a second firing visible.
    cpu.irq_sources = 0;
    write_cpu_port(12, 0x4209);
    EXPECT_EQ(cpu.irq_sources, 0) << "an unchanged value does not fire again";
}

TEST_F(CpuPorts, HTimerEnableAndDisable) {
    write_cpu_port(171, 0x4207);
    write_cpu_port(0x10, 0x4200);
    EXPECT_EQ(ppu.h_irq_enabled, 1);
    // The position is the timer times 4: 171 * 4 = 684. Disabling parks it one past h_max.
    EXPECT_EQ(ppu.h_irq_position, 684);
    write_cpu_port(0, 0x4207);
    EXPECT_EQ(ppu.h_irq_position, 0) << "a changed timer reschedules";
    write_cpu_port(0x00, 0x4200);
    EXPECT_EQ(ppu.h_irq_enabled, 0);
    EXPECT_EQ(ppu.h_irq_position, static_cast<int16_t>(settings.h_max + 1));
}

TEST_F(CpuPorts, NmiEnabledLateInVblank) {
    struct Case {
        uint32_t lines_after;
        uint8_t old_4200, status_4210, nmi_raised, late_window;
        bool taken;
    } cases[] = {
        {10, 0x00, 0x80, 0, 0, true},  {15, 0x00, 0x80, 0, 0, true},  {16, 0x00, 0x80, 0, 0, false},
        {20, 0x00, 0x80, 0, 0, false}, {20, 0x00, 0x80, 0, 1, true},  {25, 0x00, 0x80, 0, 1, true},
        {26, 0x00, 0x80, 0, 1, false}, {0, 0x00, 0x80, 0, 0, false},  {10, 0x80, 0x80, 0, 0, false},
        {10, 0x00, 0x00, 0, 0, false}, {10, 0x00, 0x80, 1, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        game_quirks.late_nmi_window = c.late_window;
        ppu.screen_height = 224;
        cpu.v_counter = 224 + c.lines_after;
        register_file[0x4200] = c.old_4200;
        // Set directly, because a write through the port would clear $4210.
        register_file[0x4210] = c.status_4210;
        cpu.nmi_raised = c.nmi_raised;
        write_cpu_port(0x80, 0x4200);
        EXPECT_EQ((cpu.cpu_flags & CPU_FLAG_NMI) != 0, c.taken)
            << "lines after " << c.lines_after << " late window " << int(c.late_window);
        if (c.taken) {
            EXPECT_EQ(cpu.nmi_countdown, cpu.nmi_delay);
            EXPECT_EQ(cpu.nmi_raised, 1);
        }
        EXPECT_EQ(register_file[0x4200], 0x80);
    }
}

TEST_F(CpuPorts, Sdd1BankRegistersAreStorageWithoutTheChip) {
    BlockEntry before[4];
    // The four entries are the starts of banks $C0, $D0, $E0 and $F0; they must keep their mapping
    // while the written bytes are merely stored.
    for (int q = 0; q < 4; ++q) before[q] = memory.read_map[0xC00 + q * 0x100];
    for (uint16_t a = 0x4804; a < 0x4808; ++a) write_cpu_port(0x05, a);
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(register_file[0x4804 + q], 0x05);
        EXPECT_EQ(memory.read_map[0xC00 + q * 0x100], before[q]);
    }
}

TEST_F(CpuPorts, NmitimenReadsAsStatusForTheQuirk) {
    write_cpu_port(0x81, 0x4200);
    cpu.v_counter = 226;
    EXPECT_EQ(read_cpu_port(0x4200), 0x81);
    game_quirks.read_4200_as_4212 = 1;
    cpu.v_counter = 230;
    cpu.cpu_cycles = 1200;
    EXPECT_EQ(read_cpu_port(0x4200), 0xC0);
}
