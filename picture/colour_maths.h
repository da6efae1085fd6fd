// The colour-maths operations on console pixels (RGB565 with green's lowest
// bit 0 as a guard bit), shared by the tile drawers, mode 7 and the backdrop.
// These are the renderer's own guard-bit formulas, kept exactly: they are not
// an exact per-component blend.
#pragma once
#include <cstdint>

// Fill a component whose guard bit (the bit above it) carried.
inline uint32_t saturate_sum(uint32_t r) {
    if (r & 0x0020) r |= 0x001F;
    if (r & 0x0800) r |= 0x07E0;
    if (r & 0x10000) r |= 0xF800;
    return r;
}

// Add, second operand at full strength.
inline uint32_t colour_add(uint32_t m, uint32_t s) {
    const uint32_t s1 = s & ~0x0820u;
    if (s1 == 0) return m;
    const uint32_t m1 = m & ~0x0820u;
    if (m1 == 0) return s1;
    return saturate_sum(m1 + s1);
}

// Add without the zero tests (add half where the second operand is the
// fixed colour at full strength).
inline uint32_t colour_add_full(uint32_t m, uint32_t s) {
    return saturate_sum((m & ~0x0820u) + (s & ~0x0820u));
}

// Add, then halve.
inline uint32_t colour_add_half(uint32_t m, uint32_t s) {
    return saturate_sum(((m & ~0x1860u) + (s & ~0x1860u)) >> 1);
}

// colour_add_half of two 16-bit pixels (palette entries and sub-screen
// pixels are): the halved sum never reaches the bits saturate_sum tests
// (0x0020: blue sums to at most 62, green starts at bit 7; 0x0800: green
// ends at bit 11 before the shift and red starts at bit 13; 0x10000: red
// sums to at most 0x1C000), so the tests are left out.
inline uint32_t colour_add_half_16(uint32_t m, uint32_t s) {
    return ((m & 0xE79Fu) + (s & 0xE79Fu)) >> 1;
}

// Subtract, clamping each component at 0.
inline uint32_t colour_sub(uint32_t m, uint32_t s) {
    const uint32_t s1 = s & ~0x0820u;
    if (s1 == 0) return m;
    uint32_t r = (m | 0x80000820u) - s1;
    if (!(r & 0x80000000u)) r &= ~0x1F000u;
    if (!(r & 0x0020)) r &= ~0x003Fu;
    if (!(r & 0x0800)) r &= ~0x0FC0u;
    return r;
}

// Halve both operands, then subtract.
inline uint32_t colour_sub_half(uint32_t m, uint32_t s) {
    return colour_sub((m >> 1) & ~0x0410u, (s >> 1) & ~0x0410u);
}

// Subtract half with the fixed colour.
inline uint32_t colour_sub_half_fixed(uint32_t m, uint32_t fixed) {
    uint32_t r = (((m >> 1) & ~0x0410u) | 0x10820u) - ((fixed >> 1) & ~0x0C30u);
    if (!(r & 0x0020)) r &= ~0x001Fu;
    if (!(r & 0x0800)) r &= ~0x07E0u;
    if (!(r & 0x10000)) r &= ~0xF800u;
    return r;
}

// The large-pixel forms, finished by one lookup in a colour-maths table.
inline uint32_t large_pixel_add(uint32_t m, uint32_t s, const uint16_t* saturate_double) {
    const uint32_t half = (m & s & 0x0821) + (((m & ~0x0821u) + (s & ~0x0821u)) >> 1);
    return saturate_double[half & 0xFFFF] | ((m ^ s) & 0x0821);
}

inline uint32_t large_pixel_average(uint32_t m, uint32_t s) {
    return (m & s & 0x0821) + (((m & ~0x0821u) + (s & ~0x0821u)) >> 1);
}

inline uint32_t large_pixel_sub(uint32_t m, uint32_t s, const uint16_t* borrow_double) {
    const uint32_t half = ((m | 0x10820u) - (s & ~0x0821u)) >> 1;
    return borrow_double[half & 0xFFFF] + ((m & 0x0821) - (s & 0x0821));
}

inline uint32_t large_pixel_sub_half(uint32_t m, uint32_t s, const uint16_t* borrow_clamp) {
    return borrow_clamp[(((m | 0x10820u) - (s & ~0x0821u)) >> 1) & 0xFFFF];
}

// Second operand by sub-screen depth d (nonzero): 1 the fixed colour, 2 and
// more the sub-screen pixel.
inline uint32_t second_operand(uint32_t d, uint32_t fixed, uint32_t sub) { return d == 1 ? fixed : sub; }

// The whole-tile colour-maths operations: main colour m, sub-screen depth d
// (nonzero), fixed colour and sub-screen pixel at the same place.
struct BlendAdd {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return colour_add(m, second_operand(d, fixed, sub));
    }
};
struct BlendAddHalf {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return d >= 2 ? colour_add_half_16(m, sub) : colour_add_full(m, fixed);
    }
};
struct BlendAddHalfFixed {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t) {
        return d == 1 ? colour_add_half_16(m, fixed) : m;
    }
};
struct BlendSub {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return colour_sub(m, second_operand(d, fixed, sub));
    }
};
struct BlendSubHalf {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return d >= 2 ? colour_sub_half(m, sub) : colour_sub(m, fixed);
    }
};
struct BlendSubHalfFixed {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t) {
        return d == 1 ? colour_sub_half_fixed(m, fixed) : m;
    }
};
