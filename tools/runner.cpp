// The headless run: the program's start-up, load and run set-up without a
// screen or keys, then a fixed number of frames.
#include "tools/runner.h"
#include "tools/headless_platform.h"
#include "core/battery_ram.h"
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/frontend_hooks.h"
#include "frontend/core_hooks.h"
#include "core/memory_map.h"
#include "core/rom_loader.h"
#include "core/save_state.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/path_text.h"
#include "frontend/rom_load.h"
#include "frontend/run_loop.h"
#include "frontend/speed_hacks.h"
#include "frontend/start_up.h"
#include "frontend/sram_file.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"
#include "sound/sound_unit.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

struct RunnerState {
    bool initialised;
    uint16_t work_picture[SCREEN_PIXELS];
    uint16_t subscreen[SCREEN_PIXELS * 2];
    uint8_t depth[155648];
};

RunnerState runner;

uint32_t crc_of(const void* data, size_t bytes, uint32_t crc = 0) {
    const auto* p = static_cast<const Bytef*>(data);
    while (bytes) {
        const uInt chunk = bytes > 0x40000000 ? 0x40000000 : static_cast<uInt>(bytes);
        crc = static_cast<uint32_t>(crc32(crc, p, chunk));
        p += chunk;
        bytes -= chunk;
    }
    return crc;
}

// Where the program would wait for a key press, the runner goes on: every
// menu poll in that wait alternates between a held and a released key.
void press_and_release() { headless.key_mask = (headless.menu_polls & 1) ? KEY_LEFT_CTRL : 0; }

// The run set-up of the program, with the runner's own sound choices.
void run_setup(const RunnerOptions& options) {
    prepare_run();
    if (options.sound && menu_options.sound)
        set_up_sound(options.rate, options.mono ? 0 : 1);
    else
        set_sound_off();
}

// The renderer draws into the runner's own buffers.
void attach_picture_buffers() {
    render_state.output_picture = runner.work_picture + 8 * SCREEN_WIDTH + 32;
    render_state.subscreen_picture = runner.subscreen;
    render_state.depth_buffer = runner.depth;
    render_state.subscreen_depth_buffer = runner.depth + 77824;
    frontend.work_buffer = runner.work_picture;
}

}  // namespace

void runner_init() {
    if (runner.initialised) {
        // Tests in the same process may have pointed the picture elsewhere or
        // freed the memory buffers for fixtures of their own.
        attach_picture_buffers();
        if (!memory.initialised) initialise_core();
        return;
    }
    runner.initialised = true;
    derive_working_folders();
    set_core_defaults();
    video_init();
    attach_picture_buffers();
    initialise_core();
}

RunResult run_headless(const RunnerOptions& options) {
    RunResult result;
    runner_init();
    mkdir(sram_dir, 0777);

    // The record's defaults over a cleared record, then the bytes asked for.
    std::memset(&menu_options, 0, sizeof menu_options);
    set_default_settings();
    uint8_t* o = reinterpret_cast<uint8_t*>(&menu_options);
    for (const auto& [offset, value] : options.option_bytes) o[offset & 63] = static_cast<uint8_t>(value);

    settings.apply_speed_hacks = menu_options.speed_hacks;
    const char* path = options.rom_path.c_str();
    const bool named = copy_path(rom_file_name, sizeof rom_file_name, command_line_file_name(path)) &&
                       image_folder(rom_dir, sizeof rom_dir, path);
    headless.menu_poll_hook = press_and_release;
    reset_machine();
    const bool loaded = memory.initialised && apu_ready() && named && load_rom_file(memory, path);
    headless.menu_poll_hook = nullptr;
    if (!loaded) {
        std::printf("%s\n", "Loading ROM...Failed");
        result.status = 1;
        return result;
    }
    std::printf("%s\n", "Loading ROM...OK!");
    const bool sram_named = make_sram_path(run_loop.sram_path, sizeof run_loop.sram_path);
    if (sram_named) load_battery_ram(memory, run_loop.sram_path);
    if (settings.apply_speed_hacks) load_speed_hacks(memory.image_crc32);
    run_setup(options);
    char state_message[SAVE_STATE_MESSAGE] = "";
    if (!options.load_state_path.empty()) {
        if (!load_machine_state(options.load_state_path.c_str(), state_message, sizeof state_message))
            result.status = 4;
        std::printf("%s\n", state_message);
    }

    const uint32_t samples_per_frame = frontend.samples_per_frame;
    std::vector<int16_t> slot(samples_per_frame);
    std::vector<uint8_t> slot_bytes(samples_per_frame * 2u);
    // The sound is hashed as it is mixed and streamed to the WAV file, so a
    // long run holds one frame of samples at a time.
    WavStream wav;
    const bool wav_wanted = !options.wav_path.empty() && settings.sound_mode;
    if (wav_wanted && !wav_open(wav, options.wav_path, settings.sample_rate, settings.stereo ? 2 : 1))
        result.status = 3;

    std::vector<std::pair<int, uint32_t>> keys = options.keys;
    size_t next_key = 0;
    headless.key_mask = 0;
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const auto start = std::chrono::steady_clock::now();
    auto save_state_now = [&]() {
        if (!save_machine_state(options.save_state_path.c_str(), state_message, sizeof state_message))
            result.status = 4;
        std::printf("%s\n", state_message);
        result.sound_crc32 = 0;
    };
    for (int frame = 0; frame < options.frames; ++frame) {
        if (frame == options.save_state_frame && !options.save_state_path.empty()) save_state_now();
        while (next_key < keys.size() && keys[next_key].first <= frame) headless.key_mask = keys[next_key++].second;
        if (options.frame_hook) options.frame_hook(frame);
        ppu_render.render_this_frame = options.draw ? 1 : 0;
        run_frame();
        if (options.draw) result.drawn += 1;
        if (settings.sound_mode) {
            sound_mix_samples(slot.data(), static_cast<int>(samples_per_frame));
            for (uint32_t i = 0; i < samples_per_frame; ++i) {
                const uint16_t sample = static_cast<uint16_t>(slot[i]);
                slot_bytes[2 * i] = static_cast<uint8_t>(sample);
                slot_bytes[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
            }
            result.sound_crc32 = crc_of(slot_bytes.data(), slot_bytes.size(), result.sound_crc32);
            result.sound_samples += samples_per_frame;
            if (wav.file) wav_append(wav, slot_bytes.data(), slot_bytes.size());
            if (options.keep_pcm) result.pcm.insert(result.pcm.end(), slot.begin(), slot.end());
        }
        result.frames += 1;
    }
    if (!options.save_state_path.empty() && options.save_state_frame == options.frames) save_state_now();
    if (!options.save_state_path.empty() && options.save_state_frame > options.frames) {
        std::snprintf(state_message, sizeof state_message, "State not saved: the run ends before frame %d",
                      options.save_state_frame);
        std::printf("%s\n", state_message);
        result.status = 4;
    }
    result.state_message = state_message;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Leaving the run saves battery RAM as the saving mode says.
    if (sram_named) leave_run();

    if (wav.file && !wav_close(wav)) result.status = 3;

    if (result.drawn) {
        // The height the last frame was drawn with: its origin in the page was
        // chosen for it, whatever the game set during that frame.
        result.picture_lines = ppu_render.rendered_height == 239 ? 239 : 224;
        result.picture.assign(static_cast<size_t>(256 * result.picture_lines), 0);
        if (render_state.output_picture) {
            for (int y = 0; y < result.picture_lines; ++y)
                std::memcpy(&result.picture[static_cast<size_t>(y * 256)],
                            render_state.output_picture + y * SCREEN_WIDTH, 256 * sizeof(uint16_t));
        }
        std::vector<uint8_t> bytes;
        bytes.reserve(result.picture.size() * 2);
        for (uint16_t p : result.picture) {
            bytes.push_back(static_cast<uint8_t>(p));
            bytes.push_back(static_cast<uint8_t>(p >> 8));
        }
        result.picture_crc32 = crc_of(bytes.data(), bytes.size());
    }
    result.ram.assign(memory.ram, memory.ram + WORK_RAM_SIZE);
    if (memory.sram_size_code) {
        const uint32_t size = memory.sram_size_code >= 8 ? SRAM_BUFFER_SIZE : 1024u << memory.sram_size_code;
        result.sram.assign(memory.sram, memory.sram + size);
    }

    if (!options.png_path.empty() && !write_picture_png(options.png_path, result.picture, result.picture_lines))
        result.status = 3;
    // With sound off there are no samples: the file holds an empty sound.
    if (!options.wav_path.empty() && !wav_wanted &&
        !write_wav(options.wav_path, {}, settings.sample_rate, settings.stereo ? 2 : 1))
        result.status = 3;
    if (!options.dump_ram_path.empty() && !write_bytes(options.dump_ram_path, result.ram)) result.status = 3;
    if (!options.dump_sram_path.empty() && !write_bytes(options.dump_sram_path, result.sram)) result.status = 3;
    return result;
}
