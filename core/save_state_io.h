// StateIo: one pass over a save-state section. The same visit function writes
// a record's fields, checks a file's fields into a scratch copy, or applies
// them to the live record; every field is little-endian, byte by byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum StateIoMode { STATE_WRITE, STATE_CHECK, STATE_APPLY };

struct StateIo {
    StateIoMode mode;
    std::vector<uint8_t>* out;  // STATE_WRITE
    const uint8_t* in;          // STATE_CHECK, STATE_APPLY: the section's payload
    size_t size;
    size_t pos;
    const char* error;  // the first refusal; null while the section is sound

    bool writing() const { return mode == STATE_WRITE; }
    bool checking() const { return mode == STATE_CHECK; }
    void fail(const char* why) {
        if (!error) error = why;
    }

    // An unsigned value of n bytes.
    uint64_t get(int n) {
        if (error || size - pos < static_cast<size_t>(n) || pos > size) {
            fail("a section ends early");
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(in[pos + i]) << (8 * i);
        pos += n;
        return v;
    }
    void put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    template <class T>
    void field(T& v) {
        static_assert(sizeof(T) <= 8, "one integer field");
        if (writing())
            put(static_cast<uint64_t>(v), sizeof(T));
        else
            v = static_cast<T>(get(sizeof(T)));
    }
    template <class T, size_t N>
    void fields(T (&v)[N]) {
        for (size_t i = 0; i < N; ++i) field(v[i]);
    }
    // Plain values that nothing indexes with: skipped while checking, so that
    // no scratch copy of a large array is needed.
    template <class T, size_t N>
    void values(T (&v)[N]) {
        for (size_t i = 0; i < N; ++i) {
            T x = v[i];
            field(x);
            if (mode == STATE_APPLY) v[i] = x;
        }
    }
    // A field used as an index or a count: refused above max.
    template <class T>
    void bounded(T& v, uint64_t max, const char* why) {
        if (writing()) return field(v);
        const uint64_t raw = get(sizeof(T));
        if (raw > max) return fail(why);
        v = static_cast<T>(raw);
    }
    // A float field by its bit pattern.
    void float_bits(float& v);
    // A plain byte buffer: checked for its length only, copied when applied.
    void bytes(uint8_t* p, size_t n) {
        if (writing()) {
            out->insert(out->end(), p, p + n);
            return;
        }
        if (error || size - pos < n || pos > size) return fail("a section ends early");
        if (mode == STATE_APPLY)
            for (size_t i = 0; i < n; ++i) p[i] = in[pos + i];
        pos += n;
    }
    // A host pointer as a buffer offset: null is stored as ~0; on reading the
    // offset must lie inside the buffer of size bytes.
    void pointer(uint8_t*& p, uint8_t* base, uint32_t size_of_buffer, const char* why) {
        uint32_t offset = 0xFFFFFFFFu;
        if (writing()) {
            if (p && base && p >= base && static_cast<size_t>(p - base) < size_of_buffer)
                offset = static_cast<uint32_t>(p - base);
            return field(offset);
        }
        field(offset);
        if (offset == 0xFFFFFFFFu)
            p = nullptr;
        else if (!base || offset >= size_of_buffer)
            fail(why);
        else
            p = base + offset;
    }
};
