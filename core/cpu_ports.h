// The processor-side I/O ports ($4000-$5FFF): interrupt and timer enables,
// multiplier and divider, DMA registers, status registers and controllers.
#pragma once
#include <cstdint>

void write_cpu_port(uint8_t value, uint16_t address);
uint8_t read_cpu_port(uint16_t address);
void update_controllers();

// Controller-port pieces shared by the port handlers and the controller update.
void write_joypad_strobe(uint8_t value);
uint8_t read_joypad_serial(uint8_t& position);
// Steps of the controller update after the pad words are read: the connected
// bits and the automatic read into $4218-$421F.
void latch_controller_ports();
// A joypad word as the controller update keeps it: opposite directions
// cancelled, the high half set for a connected pad.
uint32_t clean_joypad_word(uint32_t word);

// The $43xx channel registers.
void write_dma_register(uint8_t value, uint16_t address);
uint8_t read_dma_register(uint16_t address);
