// The DSP-1's rotation commands: the three attitude matrices and the
// transforms through them, the polar rotation and the three-axis rotation.
#include "coproc/dsp1/dsp1_commands.h"
#include "coproc/dsp1/dsp1_fixed.h"
#include "coproc/dsp1/dsp1_state.h"
#include "coproc/dsp1/dsp1_tables.h"

namespace {

// Builds a rotation matrix times the halved scale from three angles, for the transforms below to
// use later. The rows are mutually perpendicular and each is about as long as the halved scale.
// The grouping of the factors matters: every dsp1_mul15 scales its product down on its own, so
// regrouping them can change the low bits.
void dsp1_attitude(Dsp1Matrix& matrix) {
    // Halving keeps the entries to about half the 16-bit range: 0x7FFF becomes 0x3FFF, so a
    // full-scale matrix shortens a vector to about half.
    const int32_t scale = dsp1_param(0) >> 1;
    const int32_t sz = dsp1_sin(dsp1_param(1)), cz = dsp1_cos(dsp1_param(1));
    const int32_t sy = dsp1_sin(dsp1_param(2)), cy = dsp1_cos(dsp1_param(2));
    const int32_t sx = dsp1_sin(dsp1_param(3)), cx = dsp1_cos(dsp1_param(3));
    // t1 to t6 are the partial products that several entries share; t3 to t6 already carry the
    // scale, so it must not be applied to them again.
    const int32_t t1 = dsp1_mul15(scale, cz), t2 = dsp1_mul15(scale, sz);
    const int32_t t3 = dsp1_mul15(cx, t2), t4 = dsp1_mul15(sx, t2);
    const int32_t t5 = dsp1_mul15(sx, t1), t6 = dsp1_mul15(cx, t1);
    int16_t* m = matrix.m;
    m[0] = dsp1_word(dsp1_mul15(cy, t1));
    m[1] = dsp1_word(-dsp1_mul15(cy, t2));
    m[2] = dsp1_word(dsp1_mul15(sy, scale));
    m[3] = dsp1_word(t3 + dsp1_mul15(sy, t5));
    m[4] = dsp1_word(t6 - dsp1_mul15(sy, t4));
    m[5] = dsp1_word(-dsp1_mul15(cy, dsp1_mul15(sx, scale)));
    m[6] = dsp1_word(t4 - dsp1_mul15(t6, sy));
    m[7] = dsp1_word(t5 + dsp1_mul15(sy, t3));
    m[8] = dsp1_word(dsp1_mul15(cy, dsp1_mul15(scale, cx)));
    matrix.scale = dsp1_word(scale);
}

// Result word k = a . the matrix entries first, first + stride, first + 2 stride.
int32_t dot(const Dsp1Matrix& matrix, int first, int stride) {
    const int16_t* m = matrix.m;
    return dsp1_mul15(dsp1_param(0), m[first]) + dsp1_mul15(dsp1_param(1), m[first + stride]) +
           dsp1_mul15(dsp1_param(2), m[first + 2 * stride]);
}

// Entry k takes column k: for k = 1 the parameters meet m[1], m[4] and m[7].
void object_to_global(const Dsp1Matrix& matrix) {
    for (int k = 0; k < 3; ++k) dsp1_result(k, dot(matrix, k, 3));
}

// The transpose of object_to_global: for k = 1 the parameters meet the row m[3], m[4], m[5]. One
// therefore undoes the rotation of the other, but the scale is applied both times.
void global_to_object(const Dsp1Matrix& matrix) {
    for (int k = 0; k < 3; ++k) dsp1_result(k, dot(matrix, 3 * k, 1));
}

// One shift of the 32-bit sum, unlike the transforms.
void scalar_product(const Dsp1Matrix& matrix) {
    const int16_t* m = matrix.m;
    // Each product can reach 2^30, so three can pass the signed range; adding them unsigned keeps
    // the wrap defined.
    const uint32_t sum = static_cast<uint32_t>(dsp1_param(0) * m[0]) + static_cast<uint32_t>(dsp1_param(1) * m[1]) +
                         static_cast<uint32_t>(dsp1_param(2) * m[2]);
    // Three products of 16384 add up to 49152 and give 1 here, while shifting each one first would
    // give 0.
    dsp1_result(0, dsp1_wrap(sum) >> 15);
}

// sat(v, w) of the three-axis rotation: full scale once the count is
// positive, scaled down by a data-ROM power of two when it is negative.
int32_t saturate(int16_t v, int32_t w) {
    if (w >= 1) return v > 0 ? 0x7FFF : (v == 0 ? 0 : -0x7FFF);
    if (w == 0) return v;
    // A count of -1 reads entry 0x30 and lower counts read further down; the mask keeps the index
    // inside the 1024 entries. The product fits an int even at 65535 * -32768.
    return (dsp1_data_rom[(0x31 + w) & 0x3FF] * v) >> 15;
}

}  // namespace

// Command n works on matrix[n - 1], and each matrix stays until the attitude command of the same
// number rebuilds it. Before that its entries are zero and so are the transforms.
void dsp1_op_attitude_1() { dsp1_attitude(dsp1_state.matrix[0]); }
void dsp1_op_attitude_2() { dsp1_attitude(dsp1_state.matrix[1]); }
void dsp1_op_attitude_3() { dsp1_attitude(dsp1_state.matrix[2]); }
void dsp1_op_object_to_global_1() { object_to_global(dsp1_state.matrix[0]); }
void dsp1_op_object_to_global_2() { object_to_global(dsp1_state.matrix[1]); }
void dsp1_op_object_to_global_3() { object_to_global(dsp1_state.matrix[2]); }
void dsp1_op_global_to_object_1() { global_to_object(dsp1_state.matrix[0]); }
void dsp1_op_global_to_object_2() { global_to_object(dsp1_state.matrix[1]); }
void dsp1_op_global_to_object_3() { global_to_object(dsp1_state.matrix[2]); }
void dsp1_op_scalar_product_1() { scalar_product(dsp1_state.matrix[0]); }
void dsp1_op_scalar_product_2() { scalar_product(dsp1_state.matrix[1]); }
void dsp1_op_scalar_product_3() { scalar_product(dsp1_state.matrix[2]); }

// Three plane rotations in a fixed order: x and y by the first angle, z and x by the second, y and
// z by the third. Each stage takes the 16-bit results of the one before, so neither the order nor
// the narrowing can change. With only the first angle set, to a quarter turn, (x, y) becomes about
// (y, -x).
void dsp1_polar_rotate() {
    const int32_t s1 = dsp1_sin(dsp1_param(0)), c1 = dsp1_cos(dsp1_param(0));
    const int32_t s2 = dsp1_sin(dsp1_param(1)), c2 = dsp1_cos(dsp1_param(1));
    const int32_t s3 = dsp1_sin(dsp1_param(2)), c3 = dsp1_cos(dsp1_param(2));
    const int32_t x = dsp1_param(3), y = dsp1_param(4), z = dsp1_param(5);
    const int32_t x1 = dsp1_word(dsp1_mul15(y, s1) + dsp1_mul15(x, c1));
    const int32_t y1 = dsp1_word(dsp1_mul15(y, c1) - dsp1_mul15(x, s1));
    const int32_t z2 = dsp1_word(dsp1_mul15(x1, s2) + dsp1_mul15(z, c2));
    const int32_t x2 = dsp1_word(dsp1_mul15(x1, c2) - dsp1_mul15(z, s2));
    const int32_t y3 = dsp1_word(dsp1_mul15(z2, s3) + dsp1_mul15(y1, c3));
    const int32_t z3 = dsp1_word(dsp1_mul15(z2, c3) - dsp1_mul15(y1, s3));
    dsp1_result(0, x2);
    dsp1_result(1, y3);
    dsp1_result(2, z3);
}

// Updates three angles from the turns u, f and l: z gains (u cos ay - f sin ay) / cos ax, x gains
// u sin ay + f cos ay, and y gains l - (u cos ay + f sin ay) tan ax. The divisions by cos ax run
// on mantissas with separate counts.
void dsp1_gyrate() {
    const int16_t az = dsp1_param(0), ax = dsp1_param(1), ay = dsp1_param(2);
    const int32_t u = dsp1_param(3), f = dsp1_param(4), l = dsp1_param(5);
    const int32_t sy = dsp1_sin(ay), cy = dsp1_cos(ay);
    const Dsp1Inverse inverse = dsp1_inverse(dsp1_cos(ax), 0);
    const int32_t fc = inverse.coefficient;

    const Dsp1Normal n1 = dsp1_normalize(dsp1_wrap(static_cast<uint32_t>(u * cy) - static_cast<uint32_t>(f * sy)));
    const Dsp1Normal v = dsp1_renormalize(dsp1_word(dsp1_mul15(n1.mantissa, fc)));
    // The counts of both normalisations come off the exponent of 1 / cos ax, and saturate applies
    // what remains. A positive remainder pins the change at 0x7FFF either way.
    const int32_t new_z = az + saturate(v.mantissa, inverse.exponent - n1.count - v.count);

    const int32_t new_x = ax + dsp1_mul15(u, sy) + dsp1_mul15(f, cy);

    const Dsp1Normal n2 = dsp1_normalize(dsp1_wrap(static_cast<uint32_t>(u * cy) + static_cast<uint32_t>(f * sy)));
    const Dsp1Normal q = dsp1_renormalize(dsp1_sin(ax));
    // sin ax times the inverse of cos ax forms the tangent, so three counts come off below. An
    // exponent of 2 with counts 1, 3 and 0 leaves -2, which reads ROM entry 0x2F.
    const Dsp1Normal p = dsp1_renormalize(dsp1_word(-dsp1_mul15(n2.mantissa, dsp1_mul15(q.mantissa, fc))));
    const int32_t new_y = saturate(p.mantissa, inverse.exponent - n2.count - q.count - p.count) + ay + l;

    dsp1_result(0, new_z);
    dsp1_result(1, new_x);
    dsp1_result(2, new_y);
}
