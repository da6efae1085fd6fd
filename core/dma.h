// General DMA and HDMA.
#pragma once
#include <cstdint>

void reset_dma_channels();
void do_dma_channel(int channel);
void start_hdma_frame();
uint8_t do_hdma_line(uint8_t mask);
