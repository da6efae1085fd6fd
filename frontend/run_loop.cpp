// The run: set-up from the options, pacing by the sound device (or by a
// monotonic clock, sleeping between frames, with sound off or no device) with frame skipping, and leaving
// with the battery RAM saved by the saving mode.
#include "frontend/run_loop.h"
#include "core/battery_ram.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "frontend/draw.h"
#include "frontend/frame_output.h"
#include "frontend/image.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/sample_ring.h"
#include "frontend/theme.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include <cstdio>
#include <ctime>
#include <unistd.h>

void clock_pacer_start(ClockPacer& pacer, uint32_t fps) {
    pacer.fps = fps;
    pacer.frame_us = 1000000 / fps;
    pacer.now = 0;
    pacer.last = 0;
    pacer.reference = 0;
    pacer.drawn = 0;
}

int clock_pacer_due(ClockPacer& pacer, uint32_t clock_us, uint8_t frame_skip, char* fps_text, unsigned fps_size) {
    uint32_t now = clock_us / pacer.frame_us;
    pacer.now = now;
    if (now - pacer.reference > pacer.fps) {
        std::snprintf(fps_text, fps_size, "Fps: %2d", static_cast<int>(pacer.drawn));
        pacer.reference = now;
        pacer.drawn = 0;
    } else if (now < pacer.reference) {
        pacer.reference = now;
    }
    // The process clock wraps: both frame numbers come down to the wrapped value.
    if (now < pacer.last) pacer.last = now;
    int32_t due = static_cast<int32_t>(now - pacer.last);
    if (due <= 0) return 0;
    int limit = frame_skip == FRAME_SKIP_AUTO ? AUTO_SKIP_LIMIT : frame_skip;
    return due < limit ? due : limit;
}

uint32_t clock_pacer_wait_us(const ClockPacer& pacer, uint32_t clock_us) {
    return pacer.frame_us - clock_us % pacer.frame_us;
}

// Microseconds of a clock that never jumps and keeps counting while the
// process sleeps (the process clock would stop).
static uint64_t monotonic_us() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000u + uint64_t(t.tv_nsec) / 1000u;
}

uint8_t header_is_pal() {
    if (!memory.rom) return 0;
    uint8_t destination = memory.rom[memory.hirom ? 0xFFD9 : 0x7FD9];
    return destination > 1 ? 1 : 0;
}

void apply_region_option() {
    switch (menu_options.region) {
    case REGION_AUTO:
        settings.force_pal = 0;
        settings.force_ntsc = 0;
        settings.pal_timing = header_is_pal();
        break;
    case REGION_NTSC:
        settings.force_ntsc = 1;
        settings.force_pal = 0;
        settings.pal_timing = 0;
        break;
    case REGION_PAL:
        settings.force_pal = 1;
        settings.force_ntsc = 0;
        settings.pal_timing = 1;
        break;
    default:
        break;
    }
    memory.frames_per_second = settings.pal_timing ? 50 : 60;
}

void prepare_run() {
    platform_set_cpu_clock(cpu_clock_table[menu_options.cpu_clock < CPU_CLOCK_COUNT ? menu_options.cpu_clock : 8]);
    fill_surface(screen_buffers[0], theme_images.background_colour);
    flip_screen();
    fill_surface(screen_buffers[0], theme_images.background_colour);
    const RgbaImage* ingame = theme_images.ingame;
    if (ingame) image_blit(screen_buffers[0], 0, 0, ingame, 0, 0, ingame->width, ingame->height);
    spc700_select_threaded_table();
    settings.transparencies = menu_options.transparencies != 0;
    settings.ignore_flags = option_ignore_bits(menu_options);
    apply_region_option();
    if (!init_renderer()) std::printf("%s\n", "Erk!");
}

// With the sound option on, the sound settings of the run.
void set_up_sound(uint32_t rate, uint8_t stereo) {
    settings.fast_sound_core = menu_options.fast_emulation;
    spc700_adopt_flag_form();
    uint32_t fps = settings.pal_timing ? 50 : 60;
    settings.sound_mode = menu_options.audio_performance ? 3 : 1;
    cpu.sound_run_mode = settings.sound_mode;
    settings.sample_rate = rate;
    settings.stereo = stereo;
    frontend.samples_per_frame = rate / fps * (settings.stereo ? 2 : 1);
    sound_settings.playback_rate = settings.sample_rate;
    sound_set_stereo(settings.stereo);
    sound_set_playback_rate(rate);
    // A game that muted itself through FLG stays muted.
    sound_settings.mute = flg_mute(apu.dsp_registers[DSP_FLG]);
}

void set_sound_off() {
    settings.sound_mode = 0;
    cpu.sound_run_mode = 0;
    sound_settings.mute = 1;
}

// Without a sound device the sound, when on, is still mixed after every
// frame (into a slot that nothing plays), so the game runs as with one.
static void run_one_frame(int16_t* slot) {
    run_frame();
    if (slot) sound_mix_samples(slot, static_cast<int>(frontend.samples_per_frame));
}

static void run_clock_paced(int16_t* slot) {
    ClockPacer& pacer = run_loop.clock;
    clock_pacer_start(pacer, settings.pal_timing ? 50 : 60);
    if (!slot) set_sound_off();
    const uint64_t origin = monotonic_us();
    for (;;) {
        const uint32_t clock_us = static_cast<uint32_t>(monotonic_us() - origin);
        int count = clock_pacer_due(pacer, clock_us, menu_options.frame_skip, frontend.fps_text,
                                    sizeof frontend.fps_text);
        if (count <= 0) {
            usleep(clock_pacer_wait_us(pacer, clock_us));
            continue;
        }
        ppu_render.render_this_frame = 0;
        for (int i = 1; i < count; ++i) run_one_frame(slot);
        ppu_render.render_this_frame = 1;
        run_one_frame(slot);
        pacer.drawn += 1;
        if (frontend.quit_to_menu) {
            frontend.quit_to_menu = 0;
            return;
        }
        pacer.last = pacer.now;
    }
}

static bool run_should_end() { return frontend.quit_to_menu || platform_quit_requested(); }

// Rebuilds fps_text once a second of process time; the count and reference
// carry over from one run to the next.
static void sound_paced_fps(int32_t t) {
    RunLoopState& rl = run_loop;
    if (static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(rl.sound_reference_time)) > 1000000) {
        std::snprintf(frontend.fps_text, sizeof frontend.fps_text, "Fps: %2d", static_cast<int>(rl.sound_drawn_count));
        rl.sound_reference_time = t;
        rl.sound_drawn_count = 0;
    } else if (t < rl.sound_reference_time) {
        rl.sound_reference_time = t;
    }
}

// One frame into the next free slot, paced by the sound thread: the loop
// waits (spinning) only while that slot is the one being played. Returns
// true when the run ends, false when the sound output failed.
bool run_sound_paced() {
    RunLoopState& rl = run_loop;
    const uint8_t skip = menu_options.frame_skip;
    for (;;) {
        int until_check = AUTO_SKIP_LIMIT;
        for (;;) {
            sound_paced_fps(static_cast<int32_t>(std::clock()));
            if (rl.ring_write_index == sample_ring_busy_slot()) {
                // A stalled device still lets a stop request end the run.
                if (run_should_end()) return true;
                if (sound_ring.output_failed.load()) return false;
                break;
            }
            int16_t* slot = sound_ring.ring_slots[rl.ring_write_index];
            const uint32_t next = (rl.ring_write_index + 1) % RING_SLOTS;
            const bool fills_ring = next == sample_ring_busy_slot();
            bool draw;
            if (skip == FRAME_SKIP_AUTO) {
                // Only a frame that fills the ring is drawn.
                draw = fills_ring;
            } else if (rl.skip_counter == 0) {
                rl.skip_counter = skip - 1u;
                draw = true;
            } else {
                rl.skip_counter -= 1;
                draw = false;
            }
            ppu_render.render_this_frame = draw ? 1 : 0;
            if (draw) rl.sound_drawn_count += 1;
            run_frame();
            sound_mix_samples(slot, static_cast<int>(frontend.samples_per_frame));
            rl.ring_write_index = next;
            sample_ring_publish(next);
            if (fills_ring || --until_check == 0) {
                if (run_should_end()) return true;
                break;
            }
        }
    }
}

// The sound set-up of a run with the sound option on; false when no device
// could be opened, and the run is paced by the clock.
static bool start_sound() {
    const uint32_t rate =
        sample_rate_table[menu_options.sample_rate < SAMPLE_RATE_COUNT ? menu_options.sample_rate : 0];
    set_up_sound(rate, menu_options.stereo);
    platform_set_volume(menu_options.volume);
    sample_ring_publish(run_loop.ring_write_index);
    if (audio_open(rate, 16, settings.stereo != 0, settings.pal_timing ? 50 : 60) == 0) return true;
    std::printf("%s\n", "No sound device, so the game is paced by the clock");
    return false;
}

void leave_run() {
    uint8_t mode = menu_options.sram_saving;
    if ((mode == SAVING_AUTOMATIC || mode == SAVING_INDICATOR) && battery_ram_changed(memory)) {
        // A save that failed keeps the RAM marked unsaved, indicator and all.
        if (save_battery_ram(memory, run_loop.sram_path) || memory.sram_size_code == 0) {
            cpu.sram_modified = 0;
            if (mode == SAVING_INDICATOR && screen_buffers[0])
                fill_block16(screen_buffers[0], INDICATOR_X, INDICATOR_Y, 0, 0, 0);
        }
        sync();
    }
}

void run_game() {
    static_assert(sizeof run_loop.mix_slot / sizeof run_loop.mix_slot[0] >= 2 * 44100 / 50, "one frame of sound");
    prepare_run();
    if (!menu_options.sound) {
        run_clock_paced(nullptr);
    } else if (!start_sound()) {
        run_clock_paced(run_loop.mix_slot);
    } else {
        const bool ended = run_sound_paced();
        frontend.quit_to_menu = 0;
        audio_close();
        if (!ended) {
            std::printf("%s\n", "Sound output failed, so the game goes on paced by the clock");
            run_clock_paced(run_loop.mix_slot);
        }
    }
    leave_run();
}
