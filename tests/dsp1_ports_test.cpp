// The DSP-1's port protocol through its data and status addresses: command
// bytes and their aliases, dropped bytes, parameter counts, output reads, the
// raster command's continuing output and the data-ROM dump.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "coproc/dsp1/dsp1_commands.h"
#include "coproc/dsp1/dsp1_tables.h"
#include "tests/support/dsp_fixture.h"

namespace {

struct PortStep {
    char op;  // 'w' write, 'r' read expecting `value`, 'c' stored command is `value`
    uint16_t address;
    int value;
};

struct ProtocolCase {
    const char* name;
    std::vector<PortStep> steps;
};

constexpr uint16_t D = 0x8000, S = 0xC000;

PortStep w(int v, uint16_t a = D) { return {'w', a, v}; }
PortStep r(int v, uint16_t a = D) { return {'r', a, v}; }
PortStep c(int v) { return {'c', 0, v}; }

const ProtocolCase PROTOCOL_CASES[] = {
    {"multiply_then_nothing_left", {w(0x00), w(0x00), w(0x40), w(0x00), w(0x40), r(0x00), r(0x20), r(0xFF)}},
    {"status_reads_ready", {r(0x80, S), r(0x80, 0x7000), r(0x80, 0x4000), r(0x80, 0xE000)}},
    {"status_writes_ignored", {w(0x00, S), w(0x20), w(0x00, 0x7000), w(0x00), w(0x40), w(0x00), w(0x40), r(0x01), r(0x20)}},
    {"data_port_mirrors", {w(0x00, 0x0000), w(0x00, 0x3FFF), w(0x40, 0x6000), w(0x00, 0x6FFF), w(0x40, 0xBFFF),
                           r(0x00, 0x8000), r(0x20, 0x2000)}},
    {"empty_read", {r(0xFF)}},
    {"byte_0x40_and_above_dropped", {w(0x45), c(0x45), w(0xFF), w(0x00), w(0x00), w(0x40), w(0x00), w(0x40), r(0x00), r(0x20)}},
    {"alias_17_runs_the_dump", {w(0x17), c(0x1F), w(0x00), w(0x00), r(0x00), r(0x00)}},
    // Bytes left unread before a dump command stay readable until it runs.
    {"unread_bytes_before_a_dump_parameter",
     {w(0x20), w(0x00), w(0x40), w(0x00), w(0x40), w(0x1F), r(0x01), r(0x20), r(0xFF)}},
    {"alias_37_runs_the_dump", {w(0x37), c(0x1F)}},
    {"alias_3F_runs_the_dump", {w(0x3F), c(0x1F)}},
    {"alias_2A_runs_the_raster", {w(0x2A), c(0x1A)}},
    {"alias_3A_runs_the_raster", {w(0x3A), c(0x1A)}},
    {"raster_0A_kept", {w(0x0A), c(0x0A)}},
    {"other_codes_kept", {w(0x3E), c(0x3E)}},
    {"memory_test_and_size", {w(0x0F), w(0x12), w(0x34), r(0x00), r(0x00), w(0x2F), w(0xAA), w(0xBB), r(0x00), r(0x01)}},
    // A command without output leaves the unread bytes of the one before.
    {"attitude_keeps_unread_output",
     {w(0x00), w(0x00), w(0x40), w(0x00), w(0x40), w(0x01), w(0xFF), w(0x7F), w(0), w(0), w(0), w(0), w(0), w(0),
      r(0x00), r(0x20), r(0xFF)}},
    // A read while parameters arrive makes the next byte a command again; a
    // read with nothing to deliver does not.
    {"read_during_parameters_restarts",
     {w(0x00), w(0x00), w(0x40), w(0x00), w(0x40), w(0x00), w(0x00), r(0x00), w(0x20), w(0x00), w(0x40), w(0x00),
      w(0x40), r(0x01), r(0x20)}},
    {"empty_read_keeps_receiving", {w(0x00), w(0x00), r(0xFF), w(0x40), w(0x00), w(0x40), r(0x00), r(0x20)}},
    // With the first line 0 the raster only steps the line; writes during its
    // output use bytes up, and after the last one the next byte is a command.
    {"raster_writes_use_up_output",
     {w(0x0A), w(0x00), w(0x00), r(0x00), r(0x00), r(0x00), w(0x11), w(0x22), w(0x33), w(0x44), w(0x55),
      w(0x00), w(0x00), w(0x40), w(0x00), w(0x40), r(0x00), r(0x20)}},
};

class Dsp1Protocol : public DspFixture, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(Dsp1Protocol, Steps) {
    int index = 0;
    for (const PortStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        if (step.op == 'w') {
            dsp1_write(static_cast<uint8_t>(step.value), step.address);
        } else if (step.op == 'r') {
            EXPECT_EQ(dsp1_read(step.address), step.value);
        } else {
            EXPECT_EQ(coproc_io.command, step.value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, Dsp1Protocol, ::testing::ValuesIn(PROTOCOL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dsp1CommandTable, EveryCodeCountsTheWayTheTableSays) {
    for (int code = 0; code < 64; ++code) {
        const Dsp1Command& entry = dsp1_commands[code];
        EXPECT_NE(entry.run, nullptr) << code;
        EXPECT_EQ(entry.param_bytes % 2, 0) << code;
    }
    EXPECT_EQ(dsp1_commands[0x02].param_bytes, 14);
    EXPECT_EQ(dsp1_commands[0x14].out_bytes, 6);
    EXPECT_EQ(dsp1_commands[0x1F].out_bytes, 2048);
    EXPECT_EQ(dsp1_commands[0x2A].stored_as, 0x1A);
}

// Every command code takes exactly its parameter count: one byte fewer runs
// nothing, the last one runs the command.
TEST_F(DspFixture, ParameterCountsPerCode) {
    for (int code = 0; code < 64; ++code) {
        SetUp();
        dsp1_write(static_cast<uint8_t>(code), DATA);
        const int due = dsp1_commands[code].param_bytes;
        for (int i = 0; i < due - 1; ++i) dsp1_write(0, DATA);
        EXPECT_EQ(coproc_io.waiting_for_command, 0) << code;
        dsp1_write(0, DATA);
        EXPECT_EQ(coproc_io.waiting_for_command, 1) << code;
        const uint32_t out = dsp1_commands[code].out_bytes;
        EXPECT_EQ(coproc_io.out_left, out) << code;
    }
}

TEST_F(DspFixture, DataRomDumpReadsTheRomInOrder) {
    dsp1_command(0x1F, {0});
    for (uint32_t n = 0; n < 2048; ++n) {
        const uint16_t word = dsp1_data_rom[n / 2];
        const uint8_t expected = static_cast<uint8_t>(n % 2 ? word >> 8 : word & 0xFF);
        ASSERT_EQ(dsp1_read(DATA), expected) << n;
    }
    EXPECT_EQ(dsp1_read(DATA), 0xFF);
}

// A command without output after a partly read dump leaves the rest of the
// dump's count: reads start again at the output buffer's first byte and
// continue in the data ROM past its end.
TEST_F(DspFixture, ADumpCutShortRestartsFromTheBuffer) {
    dsp1_command(0x1F, {0});
    dsp1_read(DATA);
    dsp1_command(0x01, {0x7FFF, 0, 0, 0});
    EXPECT_EQ(coproc_io.out_left, 2047u);
    for (uint32_t n = 0; n < 2047; ++n) {
        const uint16_t word = dsp1_data_rom[n / 2];
        ASSERT_EQ(dsp1_read(DATA), static_cast<uint8_t>(n % 2 ? word >> 8 : word & 0xFF)) << n;
    }
    EXPECT_EQ(dsp1_read(DATA), 0xFF);
}

TEST_F(DspFixture, ParametersPastTheBufferAreDropped) {
    coproc_io.waiting_for_command = 0;
    coproc_io.params_due = 0;
    coproc_io.param_count = 511;
    dsp1_write(0x5A, DATA);
    dsp1_write(0xA5, DATA);
    EXPECT_EQ(coproc_io.params[511], 0x5A);
    EXPECT_EQ(coproc_io.param_count, 513u);
}

// The raster output never runs dry: the ninth read starts the next line and
// seventeen reads span three lines, the same lines a raster command started
// one or two lines later returns.
TEST_F(DspFixture, RasterKeepsProducingLines) {
    dsp1_command(0x02, {0x0100, 0x0200, 0x0080, 0x0200, 0x0180, 0x1000, 0x3000});
    dsp1_read_words(4);
    std::vector<uint8_t> continuing;
    dsp1_command(0x0A, {100});
    for (int i = 0; i < 17; ++i) continuing.push_back(dsp1_read(DATA));
    EXPECT_EQ(dsp1_state.raster_line, 103);
    for (int start = 0; start < 3; ++start) {
        // Leave the raster: use up what remains of the line, then a command.
        while (coproc_io.out_left != 0) dsp1_write(0, DATA);
        dsp1_command(0x0A, {static_cast<uint16_t>(100 + start)});
        for (int i = 0; i < 8 && start * 8 + i < 17; ++i) {
            EXPECT_EQ(dsp1_read(DATA), continuing[start * 8 + i]) << start << " " << i;
        }
    }
}

TEST_F(DspFixture, ResetKeepsTheCommandAndTheWorkingState) {
    dsp1_command(0x01, {0x7FFF, 0x4000, 0, 0});
    dsp1_command(0x00, {0x4000});
    dsp1_reset();
    EXPECT_EQ(coproc_io.command, 0x00);
    EXPECT_EQ(coproc_io.waiting_for_command, 1);
    EXPECT_EQ(coproc_io.params_due, 0u);
    EXPECT_EQ(coproc_io.param_count, 0u);
    EXPECT_EQ(dsp1_state.matrix[0].m[1], static_cast<int16_t>(0xC003));
    EXPECT_EQ(dsp1_read(DATA), 0xFF);
}

TEST(Dsp1Hooks, StartAsTheDsp1Ports) {
    EXPECT_EQ(coproc_read_hook, &dsp1_read);
    EXPECT_EQ(coproc_write_hook, &dsp1_write);
}

}  // namespace
