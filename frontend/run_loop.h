// Running a game: the run set-up from the options, the clock-paced loop with
// automatic or fixed frame skip, and leaving the run with the battery RAM saved.
#pragma once
#include <cstdint>
#include "frontend/frontend_state.h"

constexpr int AUTO_SKIP_LIMIT = 10;

void clock_pacer_start(ClockPacer& pacer, uint32_t fps);
// Frames to run now for the clock in microseconds: 0 while none is
// due, else at most 10 (automatic) or N (fixed skip N). Rebuilds fps_text once a second.
int clock_pacer_due(ClockPacer& pacer, uint32_t clock_us, uint8_t frame_skip, char* fps_text, unsigned fps_size);
// Microseconds from clock_us until the next frame is due, once
// clock_pacer_due has found none due (1 .. frame_us).
uint32_t clock_pacer_wait_us(const ClockPacer& pacer, uint32_t clock_us);
// 1 when the cartridge header asks for 50 frames per second (destination code above 1).
uint8_t header_is_pal();
// The region option into the core settings (AUTO reads the cartridge header)
// and the frames per second that follow from it.
void apply_region_option();
// Copies the options into the core settings for a run (region, transparencies,
// ignore switches, frames per second) and readies the screen pages.
void prepare_run();
// The sound settings of a run with sound on, at the given rate and channels
// (the game's cycle unit, sound mode and samples per frame follow the options).
void set_up_sound(uint32_t rate, uint8_t stereo);
// The sound processor does not run and the voice engine mixes silence.
void set_sound_off();
// The sound-paced loop over the sample ring, with its own frame-skip rule:
// true when the run ends (menu key or stop request), false when the sound
// output failed.
bool run_sound_paced();
// One run from set-up to leaving; returns when the menu key was seen.
void run_game();
// Saves the battery RAM as the saving mode says.
void leave_run();
