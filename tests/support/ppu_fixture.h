// A picture unit over freshly allocated memory, reset as at power-on, with
// direct drawing and no game quirks; the base of the picture-unit tests.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/game_quirks.h"
#include "frontend/options.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"

class PpuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!memory.ram) {
            ASSERT_EQ(init_memory(memory), 1);
        }
        set_core_defaults();
        std::memset(&game_quirks, 0, sizeof game_quirks);
        std::memset(&cpu, 0, sizeof cpu);
        menu_options.delayed_raster_fx = 0;
        reset_ppu();
    }
    static void write(uint16_t address, uint8_t value) { write_ppu_port(value, address); }
    static uint8_t read(uint16_t address) { return read_ppu_port(address); }
    static void queued_mode(bool on) { menu_options.delayed_raster_fx = on; }
};
