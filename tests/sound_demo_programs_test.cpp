// The demos' sound programs loaded straight into sound RAM from their .spc
// images and run by the sound processor alone, a frame of scan lines at a
// time: the DSP state their register writes leave, and the frames they mix.
// Skipped when the public test ROMs are absent.
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t LINE = 1368;

// The program at $0200 after a reset, run for frames frames at 32000 Hz
// stereo; returns every mixed value.
std::vector<int16_t> run_program(const std::string& name, int frames) {
    const std::string path = public_testroms_dir() + "/SPC700/" + name + "/" + name + ".spc";
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> program((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(program.empty()) << path;
    EXPECT_TRUE(apu_init());
    settings.fast_sound_core = 0;
    settings.sound_mode = 1;
    spc.cycle_unit = 21;
    apu_reset();
    spc700_select_threaded_table();
    std::memcpy(spc.sound_ram + 0x0200, program.data(), std::min<size_t>(program.size(), 0x10000 - 0x0240));
    spc.pc = 0x0200;
    cpu.sound_run_mode = 1;
    cpu.sound_cycles = 0;
    sound_settings.stereo = 1;
    sound_set_playback_rate(32000);
    std::vector<int16_t> mixed;
    std::vector<int16_t> frame(2 * (32000 / 60));
    for (int f = 0; f < frames; ++f) {
        for (uint32_t line = 1; line <= 262; ++line) {
            if (cpu.sound_run_mode) apu_catch_up(LINE);
            cpu.sound_cycles = cpu.sound_run_mode ? cpu.sound_cycles - LINE : 0;
            apu_tick_timers(line % 262);
        }
        // As the run set-up does: mute follows the program's FLG.
        if (f == 0) sound_settings.mute = flg_mute(apu.dsp_registers[DSP_FLG]);
        sound_mix_samples(frame.data(), static_cast<int>(frame.size()));
        mixed.insert(mixed.end(), frame.begin(), frame.end());
    }
    return mixed;
}

bool sounds(const std::vector<int16_t>& s) {
    for (int16_t v : s)
        if (v) return true;
    return false;
}

TEST(SoundDemoPrograms, BrrSampleProgramKeysVoiceZeroAtItsPitch) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    const std::vector<int16_t> mixed = run_program("PlayBRRSample", 120);
    const SoundVoice& voice = sound_state.voices[0];
    EXPECT_EQ(apu.dsp_registers[DSP_DIR], 0x03);
    EXPECT_EQ(voice.frequency, 0x1000u * 8);  // PITCHH written last
    EXPECT_EQ(voice.step, (4194u * 32768) >> 11);
    EXPECT_NE(voice.state, ENV_SILENT);
    EXPECT_EQ(apu.keyed_voices & 1, 1);
    EXPECT_EQ(sound_settings.mute, 0);
    EXPECT_TRUE(sounds(mixed));
    // The sample loops: ENDX shows voice 0 once it has passed its end.
    EXPECT_EQ(apu.dsp_registers[DSP_ENDX] & 1, 1);
}

TEST(SoundDemoPrograms, NoiseProgramSetsNoiseAtItsClock) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    // Its first setting, FLG = 0x0E: 333 Hz.
    const std::vector<int16_t> mixed = run_program("PlayNoise", 30);
    EXPECT_EQ(apu.dsp_registers[DSP_NON], 0x01);
    EXPECT_EQ(flg_noise_clock(apu.dsp_registers[DSP_FLG]), 0x0E);
    EXPECT_EQ(sound_state.voices[0].noise, 1u);
    EXPECT_EQ(sound_state.voices[0].step, (4194u * 333) >> 11);
    EXPECT_TRUE(sounds(mixed));
}

TEST(SoundDemoPrograms, PitchModProgramModulatesAVoice) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    const std::vector<int16_t> mixed = run_program("PitchMod", 120);
    EXPECT_NE(apu.dsp_registers[DSP_PMON] & 0xFE, 0);
    EXPECT_EQ(sound_state.pitch_mod_bits, apu.dsp_registers[DSP_PMON] & 0xFEu);
    EXPECT_TRUE(sounds(mixed));
}

TEST(SoundDemoPrograms, MusicProgramsMakeSound) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    for (const char* name : {"Twinkle", "ItaloTest", "SpeechSynth"}) {
        const std::vector<int16_t> mixed = run_program(name, 180);
        EXPECT_TRUE(sounds(mixed)) << name;
        EXPECT_NE(apu.keyed_voices, 0) << name;
    }
}

}  // namespace
