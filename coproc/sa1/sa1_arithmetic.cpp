// The SA-1's arithmetic unit (signed multiply, signed-by-unsigned divide,
// cumulative sum) and its variable-length bit reader.
#include "coproc/sa1/sa1_bus.h"
#include "coproc/sa1/sa1_units.h"
#include "core/memory_map.h"

namespace {

constexpr uint32_t MODE_MULTIPLY = 0;
constexpr uint32_t MODE_DIVIDE = 1;

// Reads arith_b as signed, unlike the divide: 0xFFFF counts as -1 here and as 65535 there.
int32_t product() { return int32_t(sa1.arith_a) * int32_t(static_cast<int16_t>(sa1.arith_b)); }

// One byte of the reader's window. Its own output registers read as open
// bus here: reading $230D could otherwise start the reader again.
uint8_t reader_byte(uint32_t address) {
    BlockEntry entry = sa1_read_map[(address >> 12) & 0xFFF];
    if (entry == map_code(MAP_PPU) && (address & 0xFFF0) == 0x2300) return 0;
    return sa1_bus_read(address);
}

}  // namespace

void sa1_run_arithmetic() {
    switch (sa1.arith_mode) {
    case MODE_MULTIPLY:
        sa1.arith_result = static_cast<uint64_t>(int64_t(product()));
        break;
    case MODE_DIVIDE: {
        const int32_t dividend = sa1.arith_a;
        const int32_t divisor = sa1.arith_b;
        if (divisor == 0) {
            // Quotient 0, remainder the dividend, sign-extended from bit 31.
            const uint32_t shifted = uint32_t(static_cast<uint16_t>(dividend)) << 16;
            sa1.arith_result = static_cast<uint64_t>(int64_t(static_cast<int32_t>(shifted)));
        } else {
            // Rounds toward zero, so the remainder takes the dividend's sign: -7 / 2 gives -3 and
            // -1, packed as 0xFFFD below 0xFFFF. The bits above 31 stay clear.
            const int32_t quotient = dividend / divisor;
            const int32_t remainder = dividend - quotient * divisor;
            sa1.arith_result = (uint32_t(quotient) & 0xFFFF) | (uint32_t(remainder) & 0xFFFF) << 16;
        }
        break;
    }
    default:
        // Adds to whatever arith_result already holds, modulo 2^64, for every mode other than the
        // two above.
        sa1.arith_result += static_cast<uint64_t>(int64_t(product()));
        break;
    }
}

// Skips length bits from the current position and puts the next 16 in $230C and $230D. A peek
// skips none.
void sa1_read_variable_bits(bool advance, bool peek) {
    uint32_t address = register_file[0x2259] | register_file[0x225A] << 8 | uint32_t(register_file[0x225B]) << 16;
    uint32_t length = 0;
    if (!peek) {
        length = register_file[0x2258] & 15;
        if (length == 0) length = 16;
    }
    uint32_t shift = sa1.bit_position + length;
    // Whole 16-bit words move into the address: position 10 plus length 8 is 18, so the address
    // grows by 2 and the shift is 2.
    if (shift > 15) {
        address = (address + 2 * (shift >> 4)) & 0xFFFFFF;
        shift &= 15;
    }
    uint32_t window = 0;
    // Up to 15 bits of shift plus 16 of data need 31 bits, hence four bytes.
    for (uint32_t i = 0; i < 4; ++i) window |= uint32_t(reader_byte(address + i)) << (8 * i);
    window >>= shift;
    register_file[0x230C] = static_cast<uint8_t>(window);
    register_file[0x230D] = static_cast<uint8_t>(window >> 8);
    // Without advance the address and position stay put, so the same call gives the same bits
    // while the memory is unchanged.
    if (advance) {
        sa1.bit_position = static_cast<uint8_t>((sa1.bit_position + length) & 15);
        register_file[0x2259] = static_cast<uint8_t>(address);
        register_file[0x225A] = static_cast<uint8_t>(address >> 8);
        register_file[0x225B] = static_cast<uint8_t>(address >> 16);
    }
}
