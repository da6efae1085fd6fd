// The B-bus side of a DMA transfer: which picture-page routine receives the
// bytes sent to one B register.
#pragma once
#include <cstdint>

using BBusWrite = void (*)(uint8_t value, uint16_t address);

// The video-RAM, OAM, CGRAM and work-RAM data ports go straight to their
// handlers; every other register through the picture page's dispatch.
BBusWrite b_bus_writer(uint16_t address);
