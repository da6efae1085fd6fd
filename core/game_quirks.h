// GameQuirks: the per-game picture, port and timing fixes chosen when a
// cartridge is set up, read by the processor ports and the picture unit.
#pragma once
#include <cstdint>

struct GameQuirks {
    uint8_t latch_quirk;          // $2137 counter latch
    uint8_t late_nmi_window;      // $4200 late-NMI rule: 25 lines instead of 15
    uint8_t sound_port_quirk;     // sound-port read on line 0
    uint8_t read_4200_as_4212;    // $4200 reads return $4212
    uint8_t stat77_value;         // value of a $213E read
    uint8_t sram_fill;            // byte that fills battery RAM before its file is read
    uint8_t invert_obj_rotation;  // $2103: sprite priority-rotation bit inverted
    uint8_t mode7_sprites_above;  // mode 7 sprite ordering
};

constexpr uint8_t DEFAULT_SRAM_FILL = 0x60;

extern GameQuirks game_quirks;
