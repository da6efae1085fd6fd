// The B-bus side of a DMA transfer: which picture-page routine receives the
// bytes sent to one B register.
#pragma once
#include <cstdint>

using BBusWrite = void (*)(uint8_t value, uint16_t address);

// Whether a transfer's pattern reaches the memory ports directly: the
// one-register patterns (modes 0, 2, 6) and the video-RAM pair of modes 1, 5.
bool dma_uses_direct_ports(uint8_t mode, uint8_t b_address);

// On the direct path the video-RAM, OAM, CGRAM and work-RAM data ports go
// straight to their handlers; every other byte through the page's dispatch.
BBusWrite b_bus_writer(uint16_t address, bool direct);
