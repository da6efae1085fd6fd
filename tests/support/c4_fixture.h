// C4 tests: C4 RAM and the image in buffers of their own between guard
// bytes. The guards must be intact after every test; under AddressSanitizer
// they are also poisoned, so that any read or write outside is reported.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <vector>
#include "coproc/c4/c4.h"
#include "core/memory_map.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Gives the C4 code memory whose borders can be checked. GuardedBytes places the usable bytes
// between two 4096-byte guards in one vector; C4Fixture holds one such buffer for C4 RAM and one
// for the image, points the global memory at both before a test and puts the old pointers back
// afterwards. Within a test, preset() fills RAM directly, run() and run_sub() start a command
// through c4_write(), and expect_bytes() compares what is left in RAM.
class GuardedBytes {
public:
    static constexpr size_t GUARD = 4096;
    static constexpr uint8_t GUARD_BYTE = 0xC4;

    GuardedBytes() = default;
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    // Runs before the vector is freed, so that no poisoned bytes go back to the allocator.
    ~GuardedBytes() { set_guards_poisoned(false); }

    uint8_t* allocate(size_t size) {
        // Must come before storage_ and size_ change, because the back guard is found from the old
        // size.
        set_guards_poisoned(false);
        storage_.assign(size + 2 * GUARD, GUARD_BYTE);
        size_ = size;
        set_guards_poisoned(true);
        return data();
    }
    uint8_t* data() { return storage_.data() + GUARD; }
    // Needs an earlier allocate(). The guards are unpoisoned while they are read, or
    // AddressSanitizer would report the check itself.
    bool guards_intact() {
        set_guards_poisoned(false);
        const bool front = std::all_of(storage_.begin(), storage_.begin() + GUARD, is_guard);
        const bool back = std::all_of(storage_.end() - GUARD, storage_.end(), is_guard);
        set_guards_poisoned(true);
        return front && back;
    }

private:
    static bool is_guard(uint8_t b) { return b == GUARD_BYTE; }
    void set_guards_poisoned(bool poisoned) {
#if defined(__SANITIZE_ADDRESS__)
        if (storage_.empty()) return;
        uint8_t* front = storage_.data();
        uint8_t* back = storage_.data() + GUARD + size_;
        if (poisoned) {
            ASAN_POISON_MEMORY_REGION(front, GUARD);
            ASAN_POISON_MEMORY_REGION(back, GUARD);
        } else {
            ASAN_UNPOISON_MEMORY_REGION(front, GUARD);
            ASAN_UNPOISON_MEMORY_REGION(back, GUARD);
        }
#else
        (void)poisoned;
#endif
    }

    std::vector<uint8_t> storage_;
    size_t size_ = 0;
};

// Bytes placed at a console address $6000-$7FFF, or expected there.
struct C4Bytes {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

class C4Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ram_ = memory.c4_ram;
        saved_rom_ = memory.rom;
        saved_size_ = memory.image_size;
        memory.c4_ram = ram_.allocate(0x2000);
        set_image(std::vector<uint8_t>(0x8000, 0));
        c4_reset();
    }
    void TearDown() override {
        // EXPECT and not ASSERT: a damaged guard must not skip the lines that restore the global
        // pointers.
        EXPECT_TRUE(ram_.guards_intact()) << "C4 RAM was written outside its 8 KB";
        EXPECT_TRUE(image_.guards_intact()) << "the image was written outside its size";
        memory.c4_ram = saved_ram_;
        memory.rom = saved_rom_;
        memory.image_size = saved_size_;
    }

    // Replaces the image; its size is the vector's.
    void set_image(std::vector<uint8_t> bytes) {
        // Pointers taken earlier from image() must not be used after this, as the storage may have
        // moved.
        memory.rom = image_.allocate(bytes.size());
        std::copy(bytes.begin(), bytes.end(), memory.rom);
        memory.image_size = static_cast<uint32_t>(bytes.size());
    }
    uint8_t* image() { return image_.data(); }

    // Addresses wrap within 8 KB: $7F4F is byte 0x1F4F and $8000 is byte 0 again.
    uint8_t& ram(uint32_t address) { return ram_.data()[(address - 0x6000) & 0x1FFF]; }
    // Stores without the trigger registers acting.
    void preset(const std::vector<C4Bytes>& blocks) {
        for (const C4Bytes& b : blocks)
            for (size_t i = 0; i < b.bytes.size(); ++i) ram(b.address + static_cast<uint32_t>(i)) = b.bytes[i];
    }
    void run(uint8_t command) { c4_write(command, 0x7F4F); }
    void run_sub(uint8_t sub) {
        // Stored directly and before run(), as the write to $7F4F is what starts the command.
        ram(0x7F4D) = sub;
        run(0x00);
    }
    std::vector<uint8_t> bytes_at(uint32_t address, size_t count) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < count; ++i) out.push_back(ram(address + static_cast<uint32_t>(i)));
        return out;
    }
    void expect_bytes(const std::vector<C4Bytes>& expected, const char* name) {
        for (const C4Bytes& e : expected)
            EXPECT_EQ(bytes_at(e.address, e.bytes.size()), e.bytes) << name << " at $" << std::hex << e.address;
    }

private:
    GuardedBytes ram_;
    GuardedBytes image_;
    uint8_t* saved_ram_ = nullptr;
    uint8_t* saved_rom_ = nullptr;
    uint32_t saved_size_ = 0;
};
