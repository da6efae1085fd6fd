// Host pointers into the machine's buffers as (buffer, offset) pairs: block
// map entries, the idle-loop address and the DMA sources.
#pragma once
#include "core/memory_map.h"
#include "core/save_state_io.h"

// A pointer that lies in one of the buffers, or null; stored as a buffer
// number (0 = none) and an offset. A pointer in no buffer cannot be saved.
void state_host_pointer(StateIo& io, const uint8_t*& p, const char* what);
void state_host_pointer(StateIo& io, uint8_t*& p, const char* what);
// A block-map entry: a handler code, or the host place of the block's first byte.
void state_block_entry(StateIo& io, BlockEntry& entry, uint32_t block);
