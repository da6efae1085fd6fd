// Placeholder processor ports and DMA until they exist.
#include "core/cpu_ports.h"
#include "core/dma.h"
#include "core/memory_map.h"

// The mask folds the address into 15 bits, so $C200 lands on the byte of $4200. Without a register
// file, writes vanish and reads give 0.
void write_cpu_port(uint8_t value, uint16_t address) {
    if (register_file) register_file[address & 0x7FFF] = value;
}
uint8_t read_cpu_port(uint16_t address) {
    return register_file ? register_file[address & 0x7FFF] : 0;
}
void update_controllers() {}
void reset_dma_channels() {}
void do_dma_channel(int) {}
void start_hdma_frame() {}
uint8_t do_hdma_line(uint8_t) { return 0; }
