// The two cartridge sources that replace a general DMA's memory source: S-DD1
// decompressed data and SA-1 character conversion 1, with the scratch buffers
// they fill anew for every transfer that uses them.
#pragma once
#include <cstdint>
#include "core/dma_source.h"

constexpr uint32_t DMA_SCRATCH_SIZE = 0x10000;
// A started character is always finished: up to one 64-byte character more.
constexpr uint32_t CONVERSION_SLACK = 64;

struct DmaScratch {
    uint8_t sdd1_output[DMA_SCRATCH_SIZE];
    uint8_t converted[DMA_SCRATCH_SIZE + CONVERSION_SLACK];
};

extern DmaScratch dma_scratch;

// S-DD1: the decompressed (or pre-decoded pack) data for a transfer of count
// bytes from bank:address; false when the plain source is to be read.
bool sdd1_dma_source(DmaSource& out, uint8_t bank, uint16_t address, uint32_t count);

bool sa1_conversion_armed();
// SA-1 character conversion 1 of the bitmap at bank:address into planar
// characters, at least count bytes.
bool sa1_conversion_source(DmaSource& out, uint8_t bank, uint16_t address, uint32_t count);
