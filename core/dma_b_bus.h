// The B-bus side of a DMA transfer: which picture-page routine receives the
// bytes sent to one B register, chosen once per transfer, and the loop that
// sends a general transfer's bytes.
#pragma once
#include <cstdint>
#include "core/dma_source.h"

using BBusWrite = void (*)(uint8_t value, uint16_t address);

// One register of a transfer's pattern with the routine that serves it.
struct BBusTarget {
    BBusWrite write;
    uint16_t address;
    uint8_t same_byte_is_noop;  // a byte equal to the register-file byte does nothing
};

// Whether a transfer's pattern reaches the memory ports directly: the
// one-register patterns (modes 0, 2, 6) and the video-RAM pair of modes 1, 5.
bool dma_uses_direct_ports(uint8_t mode, uint8_t b_address);

// On the direct path the video-RAM, OAM, CGRAM and work-RAM data ports go
// straight to their handlers; every other byte to the handler that the page's
// dispatch would reach.
BBusTarget b_bus_target(uint16_t address, bool direct);

// Sends count bytes read from the source at offset (moving by step, 16-bit
// wrap) to the pattern's registers, byte i to register i & 3.
void send_to_b_bus(const uint16_t (&regs)[4], bool direct, const DmaSource& source, uint16_t offset, int step,
                   uint32_t count);
