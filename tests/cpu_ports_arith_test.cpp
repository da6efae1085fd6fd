// The multiplier ($4202/$4203 -> $4216/$4217) and the divider
// ($4204-$4206 -> $4214-$4217), division by zero included.
#include <gtest/gtest.h>
#include "core/cpu_ports.h"
#include "core/memory_map.h"
#include "tests/support/port_fixture.h"

namespace {

// Drives the arithmetic unit through the port functions alone: operands go in by write_cpu_port,
// and result_word joins two neighbouring byte reads, low address first, into the 16-bit answer.
// The result is read straight after the last operand, so the tests expect it at once, with no
// cycles run in between.
uint16_t result_word(uint16_t low) {
    return static_cast<uint16_t>(read_cpu_port(low) | read_cpu_port(low + 1) << 8);
}

}  // namespace

TEST(CpuPortsArithmetic, Multiplier) {
    struct Case {
        uint8_t a, b;
        uint16_t product;
    } cases[] = {{0, 0, 0}, {255, 255, 0xFE01}, {1, 200, 200}, {16, 16, 256}, {0x80, 2, 0x100}, {7, 0, 0}};
    set_up_flat_console();
    for (const Case& c : cases) {
        write_cpu_port(c.a, 0x4202);
        write_cpu_port(c.b, 0x4203);
        EXPECT_EQ(result_word(0x4216), c.product) << int(c.a) << " * " << int(c.b);
    }
    write_cpu_port(255, 0x4202);
    write_cpu_port(255, 0x4203);
    // Reads the two bytes separately to pin the order: $FE01 has $01 at the lower address.
    EXPECT_EQ(read_cpu_port(0x4216), 0x01);
    EXPECT_EQ(read_cpu_port(0x4217), 0xFE);
}

TEST(CpuPortsArithmetic, Divider) {
    struct Case {
        uint16_t dividend;
        uint8_t divisor;
        // 1000 / 7 gives 142 with 6 left over. A zero divisor gives quotient $FFFF and returns the
        // dividend as the remainder.
        uint16_t quotient, remainder;
    } cases[] = {
        {1000, 7, 142, 6},  {0xFFFF, 1, 0xFFFF, 0}, {0xFFFF, 255, 257, 0}, {5, 10, 0, 5},
        {0, 3, 0, 0},       {1234, 0, 0xFFFF, 1234}, {0, 0, 0xFFFF, 0},    {0xABCD, 0, 0xFFFF, 0xABCD},
    };
    set_up_flat_console();
    for (const Case& c : cases) {
        write_cpu_port(c.dividend & 0xFF, 0x4204);
        write_cpu_port(c.dividend >> 8, 0x4205);
        write_cpu_port(c.divisor, 0x4206);
        EXPECT_EQ(result_word(0x4214), c.quotient) << c.dividend << " / " << int(c.divisor);
        // The remainder appears in the same pair of registers as the multiplier's product.
        EXPECT_EQ(result_word(0x4216), c.remainder) << c.dividend << " % " << int(c.divisor);
    }
}

TEST(CpuPortsArithmetic, ResultRegistersIgnoreWrites) {
    set_up_flat_console();
    write_cpu_port(3, 0x4202);
    write_cpu_port(5, 0x4203);
    // The range covers the quotient and the product; 3 * 5 must survive, and $4218 must stay 0.
    for (uint16_t a = 0x4212; a < 0x4220; ++a) write_cpu_port(0xEE, a);
    EXPECT_EQ(result_word(0x4216), 15);
    EXPECT_EQ(register_file[0x4218], 0);
}
