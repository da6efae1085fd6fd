// The DSP-1's working state: the view of the latest projection set-up, the
// raster and ground-point results, the three attitude matrices and the
// float and 16.16 sine tables built once. No reset clears it.
#pragma once
#include <cstdint>

constexpr int DSP1_TABLE_STEPS = 2048;  // an angle word w indexes the tables at w >> 5

struct Dsp1Matrix {
    int16_t m[9];   // rows m0-m2, m3-m5, m6-m8
    int16_t scale;  // the halved scale that built it
};

struct Dsp1State {
    float sin_float[DSP1_TABLE_STEPS];
    float cos_float[DSP1_TABLE_STEPS];
    int32_t sin_fixed[DSP1_TABLE_STEPS];  // 16.16
    int32_t cos_fixed[DSP1_TABLE_STEPS];
    uint8_t tables_built;

    int16_t focus_x, focus_y, focus_z;
    int16_t eye_distance;
    int16_t screen_distance;
    uint16_t azimuth;
    uint16_t zenith;
    float eye_x, eye_y, eye_z;
    float pitch;
    float heading;
    int16_t raster_line_offset;
    float centre_x, centre_y;
    float ground_x, ground_y;
    int16_t raster_line;
    int16_t raster_out[4];
    Dsp1Matrix matrix[3];
};
extern Dsp1State dsp1_state;

void dsp1_build_tables();
