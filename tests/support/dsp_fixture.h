// A fresh DSP-1 / DSP-2 for port tests: the port record and the chips'
// working state cleared, then the machine-reset entry point; helpers that
// send commands and read results through the data port.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "coproc/coproc.h"
#include "coproc/dsp1/dsp1_state.h"
#include "coproc/dsp2/dsp2_state.h"

class DspFixture : public ::testing::Test {
protected:
    static constexpr uint16_t DATA = 0x8000;    // $30:8000 of a LoROM cartridge
    static constexpr uint16_t STATUS = 0xC000;  // $30:C000

    void SetUp() override {
        coproc_io = CoprocIo{};
        dsp1_state = Dsp1State{};
        dsp2_state = Dsp2State{};
        dsp1_reset();
    }

    // DSP-1: command code, then each parameter word low byte first.
    static void dsp1_command(uint8_t code, const std::vector<uint16_t>& words) {
        dsp1_write(code, DATA);
        for (uint16_t w : words) {
            dsp1_write(static_cast<uint8_t>(w & 0xFF), DATA);
            dsp1_write(static_cast<uint8_t>(w >> 8), DATA);
        }
    }
    static std::vector<uint16_t> dsp1_read_words(size_t count) {
        std::vector<uint16_t> words;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t lo = dsp1_read(DATA);
            words.push_back(static_cast<uint16_t>(lo | dsp1_read(DATA) << 8));
        }
        return words;
    }
    static std::vector<uint16_t> dsp1_run(uint8_t code, const std::vector<uint16_t>& words, size_t results) {
        dsp1_command(code, words);
        return dsp1_read_words(results);
    }

    static void dsp2_bytes(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) dsp2_write(b, DATA);
    }
    // Reads until the chip has nothing more to deliver (at most `limit` bytes).
    static std::vector<uint8_t> dsp2_drain(size_t limit = 600) {
        std::vector<uint8_t> bytes;
        while (coproc_io.out_left != 0 && bytes.size() < limit) bytes.push_back(dsp2_read(DATA));
        return bytes;
    }
};
