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
#include "core/memory_map.h"
#include "core/rom_loader.h"
#include "frontend/options.h"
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
    bool memory_ready;
    uint16_t fallback_picture[SCREEN_PIXELS];
    uint16_t subscreen[SCREEN_PIXELS * 2];
    uint8_t depth[155648];
};

RunnerState runner;

std::string sram_file_path() {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) std::strcpy(cwd, ".");
    return std::string(cwd) + "/sram/" + make_rom_filename(".srm");
}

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

void run_setup(const RunnerOptions& options, const uint8_t* o) {
    settings.transparencies = o[0x2F] != 0;
    settings.ignore_flags = static_cast<uint32_t>(o[0x34] | (o[0x35] << 8));
    switch (o[0x32]) {
    case 0: {
        settings.force_pal = settings.force_ntsc = 0;
        const uint8_t destination = memory.rom[memory.hirom ? 0xFFD9 : 0x7FD9];
        settings.pal_timing = destination > 1;
        break;
    }
    case 1:
        settings.force_ntsc = 1;
        settings.force_pal = 0;
        settings.pal_timing = 0;
        break;
    case 2:
        settings.force_pal = 1;
        settings.force_ntsc = 0;
        settings.pal_timing = 1;
        break;
    default:
        break;
    }
    memory.frames_per_second = settings.pal_timing ? 50 : 60;
    spc700_select_threaded_table();
    if (!init_renderer()) std::printf("%s\n", "Erk!");

    if (options.sound && o[0x02]) {
        settings.fast_sound_core = o[0x36];
        settings.sound_mode = o[0x33] ? 3 : 1;
        cpu.sound_run_mode = settings.sound_mode;
        settings.sample_rate = options.rate;
        settings.stereo = options.mono ? 0 : 1;
        sound_settings.playback_rate = settings.sample_rate;
        sound_settings.stereo = settings.stereo;
        sound_set_playback_rate(settings.sample_rate);
        sound_settings.mute = 0;
    } else {
        settings.sound_mode = 0;
        cpu.sound_run_mode = 0;
        sound_settings.mute = 1;
    }
}

}  // namespace

void runner_init() {
    if (runner.initialised) return;
    runner.initialised = true;
    set_core_defaults();
    video_init();
    render_state.output_picture = runner.fallback_picture + 8 * SCREEN_WIDTH + 32;
    render_state.subscreen_picture = runner.subscreen;
    render_state.depth_buffer = runner.depth;
    render_state.subscreen_depth_buffer = runner.depth + 77824;
    runner.memory_ready = init_memory(memory) != 0;
    if (!runner.memory_ready)
        std::printf("%s\n", "Erk!");
    else if (!apu_init())
        std::printf("%s\n", "Erk!");
    sound_init();
    sound_settings.mute = 1;
    if (!init_renderer()) std::printf("%s\n", "Erk!");
}

RunResult run_headless(const RunnerOptions& options) {
    RunResult result;
    runner_init();
    mkdir("sram", 0777);

    // The record's defaults over a cleared record, then the bytes asked for.
    std::memset(&menu_options, 0, sizeof menu_options);
    set_default_settings();
    uint8_t* o = reinterpret_cast<uint8_t*>(&menu_options);
    for (const auto& [offset, value] : options.option_bytes) o[offset & 63] = static_cast<uint8_t>(value);

    settings.apply_speed_hacks = o[0x37];
    if (!runner.memory_ready) {
        std::printf("%s\n", "Loading ROM...Failed");
        result.status = 1;
        return result;
    }
    reset_machine();
    if (!load_rom_file(memory, options.rom_path.c_str())) {
        std::printf("%s\n", "Loading ROM...Failed");
        result.status = 1;
        return result;
    }
    std::printf("%s\n", "Loading ROM...OK!");
    const std::string sram_path = sram_file_path();
    load_battery_ram(memory, sram_path.c_str());
    run_setup(options, o);

    const uint32_t fps = memory.frames_per_second ? memory.frames_per_second : 60;
    uint32_t samples_per_frame = settings.sample_rate / fps;
    if (settings.stereo) samples_per_frame *= 2;
    std::vector<int16_t> slot(samples_per_frame);

    std::vector<std::pair<int, uint32_t>> keys = options.keys;
    size_t next_key = 0;
    headless.key_mask = 0;
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < options.frames; ++frame) {
        while (next_key < keys.size() && keys[next_key].first <= frame) headless.key_mask = keys[next_key++].second;
        ppu_render.render_this_frame = options.draw ? 1 : 0;
        run_frame();
        if (options.draw) result.drawn += 1;
        if (settings.sound_mode) {
            sound_mix_samples(slot.data(), static_cast<int>(samples_per_frame));
            result.pcm.insert(result.pcm.end(), slot.begin(), slot.end());
        }
        result.frames += 1;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Leaving the run saves battery RAM as the saving mode says.
    if ((o[0x2B] == 1 || o[0x2B] == 2) && battery_ram_changed(memory)) {
        save_battery_ram(memory, sram_path.c_str());
        cpu.sram_modified = 0;
    }

    if (result.drawn) {
        result.picture_lines = ppu.screen_height == 239 ? 239 : 224;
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
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(result.pcm.size() * 2);
        for (int16_t s : result.pcm) {
            bytes.push_back(static_cast<uint8_t>(s));
            bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
        }
        result.sound_crc32 = crc_of(bytes.data(), bytes.size());
    }
    result.ram.assign(memory.ram, memory.ram + WORK_RAM_SIZE);
    if (memory.sram_size_code) {
        const uint32_t size = memory.sram_size_code >= 8 ? SRAM_BUFFER_SIZE : 1024u << memory.sram_size_code;
        result.sram.assign(memory.sram, memory.sram + size);
    }

    if (!options.png_path.empty() && !write_picture_png(options.png_path, result.picture, result.picture_lines))
        result.status = 3;
    if (!options.wav_path.empty() &&
        !write_wav(options.wav_path, result.pcm, settings.sample_rate, settings.stereo ? 2 : 1))
        result.status = 3;
    if (!options.dump_ram_path.empty() && !write_bytes(options.dump_ram_path, result.ram)) result.status = 3;
    if (!options.dump_sram_path.empty() && !write_bytes(options.dump_sram_path, result.sram)) result.status = 3;
    return result;
}
