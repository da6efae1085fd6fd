// Choice of the routine that receives DMA bytes for one B register.
#include "core/dma_b_bus.h"
#include "picture/picture.h"

BBusWrite b_bus_writer(uint16_t) { return write_ppu_port; }
