// The DSP-1's command table and the operations it names. Every operation
// reads its parameter words from the port record and writes its result words
// back there; the port sets the output count from the table.
#pragma once
#include <cstdint>
#include "coproc/coproc_ports.h"

using Dsp1Operation = void (*)();

struct Dsp1Command {
    uint8_t stored_as;    // aliases run as another code
    uint8_t param_bytes;
    uint16_t out_bytes;   // 0: the output count is left as it was
    Dsp1Operation run;
};
extern const Dsp1Command dsp1_commands[64];

constexpr uint8_t DSP1_RASTER = 0x0A;
constexpr uint8_t DSP1_RASTER_ALIAS = 0x1A;
constexpr uint32_t DSP1_RASTER_BYTES = 8;

constexpr bool dsp1_is_raster(uint8_t command) { return command == DSP1_RASTER || command == DSP1_RASTER_ALIAS; }

inline int16_t dsp1_param(int k) {
    const uint8_t* p = coproc_io.params + 2 * k;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
inline void dsp1_result(int k, int32_t value) {
    coproc_io.out[2 * k] = static_cast<uint8_t>(value & 0xFF);
    coproc_io.out[2 * k + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void dsp1_op_multiply();
void dsp1_op_multiply_plus_one();
void dsp1_op_inverse();
void dsp1_polar_point();
void dsp1_rotate_2d();
void dsp1_op_vector_size();
void dsp1_op_range();
void dsp1_op_range_plus_one();
void dsp1_distance();
void dsp1_op_memory_test();
void dsp1_op_memory_size();
void dsp1_op_data_rom_dump();
void dsp1_op_attitude_1();
void dsp1_op_attitude_2();
void dsp1_op_attitude_3();
void dsp1_op_object_to_global_1();
void dsp1_op_object_to_global_2();
void dsp1_op_object_to_global_3();
void dsp1_op_global_to_object_1();
void dsp1_op_global_to_object_2();
void dsp1_op_global_to_object_3();
void dsp1_op_scalar_product_1();
void dsp1_op_scalar_product_2();
void dsp1_op_scalar_product_3();
void dsp1_polar_rotate();
void dsp1_gyrate();
void dsp1_projection_setup();
void dsp1_op_screen_to_ground();
void dsp1_op_raster();
void dsp1_project_object();

// Byte n of the data-ROM dump.
uint8_t dsp1_data_rom_byte(uint32_t n);

// Computes the next raster line into `raster_out` and result words 0-3.
void dsp1_raster_line();
