// The DSP-1's projection commands: the view set-up, the ground point under
// a screen position, the per-line raster coefficients and the projection of
// an object, with the float and 16.16 sine tables they use. Built with
// floating-point contraction off so that every host rounds alike.
#include "coproc/dsp1/dsp1_commands.h"
#include "coproc/dsp1/dsp1_fixed.h"
#include "coproc/dsp1/dsp1_float.h"
#include "coproc/dsp1/dsp1_state.h"

// Starts out all zero, so tables_built makes the first dsp1_reset build the tables, and a zero
// screen distance keeps the commands below from dividing by it before a set-up.
Dsp1State dsp1_state;

namespace {

// Slightly more than pi / 32768: 0x4000 steps give 1.5708 and not HALF_PI. The sine tables use the
// closer pi, so the two are not interchangeable.
constexpr double ANGLE_SCALE = 3.1416 / 32768;  // the chip's radians per angle step
constexpr double HALF_PI = 1.5707963267948966;

// An angle step in double, rounded to float.
float angle_radians(int32_t steps) { return static_cast<float>(steps * ANGLE_SCALE); }

// Moves an angle by 0.001 in double.
float nudge(float angle) { return static_cast<float>(static_cast<double>(angle) + 0.001); }

struct GroundPoint {
    float x, y;
};

// Follows a ray from the eye at angle theta and heading phi to height zero, then steps sideways by
// h screen units. With phi = 0, eye_z = 100 and a tangent of -1, y is eye_y - 100. The screen
// distance must not be zero, which the callers check. Every call overwrites the stored ground
// point.
GroundPoint dsp1_ground_point(float theta, float phi, float h) {
    const Dsp1State& s = dsp1_state;
    if (dsp1_tanf(theta) == 0.0f) theta = nudge(theta);
    const float tan_theta = dsp1_tanf(theta);
    float x = (-(dsp1_sinf(phi) * s.eye_z)) / tan_theta + s.eye_x;
    float y = (dsp1_cosf(phi) * s.eye_z) / tan_theta + s.eye_y;
    // Ground units per screen unit at this line: eye_z 100, distance 200 and a sine of -0.5 give
    // -1.
    const float g = s.eye_z / (static_cast<float>(s.screen_distance) * dsp1_sinf(theta));
    const float side = static_cast<float>(static_cast<double>(phi) + HALF_PI);
    x = x - dsp1_sinf(side) * h * g;
    y = dsp1_cosf(side) * h * g + y;
    dsp1_state.ground_x = x;
    dsp1_state.ground_y = y;
    return {x, y};
}

// The view angle of screen line v.
float line_angle(float v) {
    // The pitch less an approximate arctangent of v / distance: a ratio of 1 gives 1 / 1.28 =
    // 0.78125, against the true 0.7854. The distance must not be zero.
    const Dsp1State& s = dsp1_state;
    const float t = v / static_cast<float>(s.screen_distance);
    const double td = t;
    float theta = s.pitch - static_cast<float>(td / (1.0 + td * td * 0.28));
    if (dsp1_cosf(theta) == 0.0f) theta = nudge(theta);
    return theta;
}

// Bits 16-47 of a 64-bit sum of 16.16 products, as a signed 32-bit value.
int32_t fixed_high(int64_t sum) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sum >> 16))); }

}  // namespace

// Must run before the projection commands read the tables. Entry 512 is a quarter turn, where the
// fixed sine is 65536; multiplying by 65536 is exact in a float, so only the conversion truncates.
void dsp1_build_tables() {
    Dsp1State& s = dsp1_state;
    for (int i = 0; i < DSP1_TABLE_STEPS; ++i) {
        const float x = static_cast<float>(i * 0.0030679615757712823);  // pi / 1024
        s.sin_float[i] = dsp1_sinf(x);
        s.cos_float[i] = dsp1_cosf(x);
        s.sin_fixed[i] = dsp1_float_to_int(dsp1_sinf(x) * 65536.0f);
        s.cos_fixed[i] = dsp1_float_to_int(dsp1_cosf(x) * 65536.0f);
    }
    s.tables_built = 1;
}

void dsp1_projection_setup() {
    Dsp1State& s = dsp1_state;
    s.focus_x = dsp1_param(0);
    s.focus_y = dsp1_param(1);
    s.focus_z = dsp1_param(2);
    s.eye_distance = dsp1_param(3);
    s.screen_distance = dsp1_param(4);
    s.azimuth = static_cast<uint16_t>(dsp1_param(5));
    s.zenith = static_cast<uint16_t>(dsp1_param(6));

    // The tables drop the low 5 bits of an angle, while pitch and heading below use the whole
    // word.
    const int iz = s.zenith >> 5, ia = s.azimuth >> 5;
    const float nx = s.sin_float[iz] * s.sin_float[ia];
    const float ny = s.sin_float[iz] * s.cos_float[ia];
    const float nz = -s.cos_float[iz];
    const float eye = static_cast<float>(s.eye_distance);
    // The eye lies eye_distance back from the focus along the view direction. A zenith of 0 makes
    // nz -1, which puts it straight above.
    s.eye_x = static_cast<float>(s.focus_x) - nx * eye;
    s.eye_y = static_cast<float>(s.focus_y) - ny * eye;
    s.eye_z = static_cast<float>(s.focus_z) - nz * eye;

    int32_t d = s.screen_distance;
    bool flipped = false;
    if (d >= 30848 && d < 47232) {
        // Mirrors the distance about 30848, so 32767 becomes 28929. Only the local d changes; the
        // stored distance stays as given.
        d = static_cast<int16_t>(static_cast<uint16_t>(0xF100 - d));
        flipped = true;
    }
    const float theta0 = angle_radians(s.zenith - 0x4000);
    int16_t horizon = dsp1_float_to_word(static_cast<float>(d) * dsp1_tanf(theta0));
    uint32_t vertical_offset = 0;
    // True for d from 14464 to 30848, which includes the mirrored distances.
    if (((d - 0x3880) & 0xFFFF) <= 0x4000) {
        const float theta1 = angle_radians(s.zenith - 0x7880);
        vertical_offset = static_cast<uint32_t>(dsp1_float_to_int(static_cast<float>(d) * dsp1_tanf(theta1)));
        horizon = static_cast<int16_t>(static_cast<uint16_t>(horizon - vertical_offset));
    }
    // Comes after the horizon has taken the unflipped offset, so only the returned value changes
    // sign.
    if (flipped) vertical_offset = 0u - vertical_offset;

    s.pitch = theta0;
    s.heading = angle_radians(s.azimuth);
    s.raster_line_offset = 0;
    // Limits the pitch to -0.15 radians at the shallowest, which also keeps the tangent below from
    // being zero. A zenith of 0x4000 gives pitch 0 and is replaced; the raster lines are shifted
    // to match.
    if (dsp1_tanf(s.pitch) == 0.0f || static_cast<double>(s.pitch) > -0.15) {
        s.pitch = -0.15f;
        s.raster_line_offset = static_cast<int16_t>(horizon + 38);
    }
    const float cot = 1.0f / dsp1_tanf(s.pitch);
    const float sin_heading = dsp1_sinf(s.heading), cos_heading = dsp1_cosf(s.heading);
    const float fx = s.focus_x, fy = s.focus_y, fz = s.focus_z;
    const int16_t centre_x = dsp1_float_to_word(fx - (fz * cot) * sin_heading);
    const int16_t centre_y = dsp1_float_to_word((fz * cot) * cos_heading + fy);
    // The returned centre starts from the focus and wraps to 16 bits; this one starts from the
    // eye, is clamped and serves as the reference point of the raster slopes.
    s.centre_x = dsp1_clamp(s.eye_x - (s.eye_z * cot) * sin_heading);
    s.centre_y = dsp1_clamp((s.eye_z * cot) * cos_heading + s.eye_y);

    dsp1_result(0, static_cast<int32_t>(vertical_offset & 0xFFFF));
    dsp1_result(1, horizon);
    dsp1_result(2, centre_x);
    dsp1_result(3, centre_y);
}

void dsp1_op_screen_to_ground() {
    const Dsp1State& s = dsp1_state;
    // With a zero distance the previous ground point is returned again. Otherwise s sees the new
    // one, since it refers to the state that dsp1_ground_point writes.
    if (s.screen_distance != 0) {
        const float h = dsp1_param(0), v = dsp1_param(1);
        dsp1_ground_point(line_angle(v), s.heading, h);
    }
    dsp1_result(0, dsp1_float_to_word(s.ground_x));
    dsp1_result(1, dsp1_float_to_word(s.ground_y));
}

void dsp1_raster_line() {
    Dsp1State& s = dsp1_state;
    if (s.raster_line == 0) {
        s.raster_line = 1;
    } else {
        const float v = static_cast<float>(s.raster_line - s.raster_line_offset);
        int16_t a = 0, c = 0;
        GroundPoint base{s.ground_x, s.ground_y};
        if (s.screen_distance != 0) {
            const float theta = line_angle(v);
            // Copied by value, because the next two calls overwrite the stored point and leave the
            // right-hand one there.
            base = dsp1_ground_point(theta, s.heading, 0.0f);
            const GroundPoint left = dsp1_ground_point(theta, s.heading, -128.0f);
            const GroundPoint right = dsp1_ground_point(theta, s.heading, 127.0f);
            a = dsp1_lim(right.x - left.x);
            c = dsp1_lim(right.y - left.y);
        }
        int16_t b = 0, d = 0;
        // b and d are the offset from the centre per line, in 1/256 units: 10 units at v = 20 give
        // 128. At v = 0 they stay 0, avoiding the division.
        if (v != 0.0f) {
            const float inverse = 1.0f / v;
            b = dsp1_lim((base.x - s.centre_x) * 256.0f * inverse);
            d = dsp1_lim((base.y - s.centre_y) * 256.0f * inverse);
        }
        s.raster_line = static_cast<int16_t>(s.raster_line + 1);
        s.raster_out[0] = a;
        s.raster_out[1] = b;
        s.raster_out[2] = c;
        s.raster_out[3] = d;
    }
    for (int k = 0; k < 4; ++k) dsp1_result(k, s.raster_out[k]);
}

void dsp1_op_raster() {
    dsp1_state.raster_line = dsp1_param(0);
    dsp1_raster_line();
}

// Turns the object's offset from the focus into view axes with the 16.16 tables, then divides by
// its depth. An object at the focus lands on (0, 0); distance 256 and eye distance 512 give it a
// scale of 128.
void dsp1_project_object() {
    const Dsp1State& s = dsp1_state;
    const int64_t dx = dsp1_param(0) - s.focus_x, dy = dsp1_param(1) - s.focus_y, dz = dsp1_param(2) - s.focus_z;
    const int ia = ((0x8000 - s.azimuth) & 0xFFFF) >> 5, iz = ((-s.zenith) & 0xFFFF) >> 5;
    const int64_t sa = s.sin_fixed[ia], ca = s.cos_fixed[ia], sz = s.sin_fixed[iz], cz = s.cos_fixed[iz];
    const int64_t p = fixed_high(dx * sa + ca * dy), q = fixed_high(dx * ca - sa * dy);
    const int64_t r = static_cast<int64_t>(fixed_high(p * sz + cz * dz)) - s.eye_distance;
    const int64_t t = fixed_high(p * cz - sz * dz);
    // At or behind the eye there is no projection, so fixed results are returned. Past this point
    // n is at least 1 and can divide.
    if (dsp1_wrap(static_cast<uint32_t>(r)) >= 0) {
        dsp1_result(0, 0);
        dsp1_result(1, 224);
        dsp1_result(2, 0xFFFF);
        return;
    }
    // n up to 2^31: the quotients are taken in 64 bits.
    const int64_t n = -static_cast<int64_t>(dsp1_wrap(static_cast<uint32_t>(r)));
    // The product wraps to 32 bits before the division, so widening it would change the results
    // for large offsets.
    const int64_t h = dsp1_wrap(static_cast<uint32_t>(s.screen_distance * -q)) / n;
    const int64_t v = dsp1_wrap(static_cast<uint32_t>(s.screen_distance * -t)) / n;
    int64_t scale = (s.screen_distance * 256) / n;
    if (scale < 0) scale = 0;
    if (scale > 0xFFFF) scale = 0xFFFF;
    dsp1_result(0, static_cast<int32_t>(h & 0xFFFF));
    dsp1_result(1, static_cast<int32_t>(v & 0xFFFF));
    dsp1_result(2, static_cast<int32_t>(scale));
}
