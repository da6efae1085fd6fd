// Both sound-processor cores run the shared sound programs side by side, each
// on its own sound RAM, and are compared at every catch-up target: registers,
// status, ports, timers, the DSP register file, and the whole RAM at each line
// end; for all four cycle units. The one divergence allowed is the catch-up
// tie: at sound_cycles equal to the target the interpreter's form (<=) runs an
// instruction and the threaded form (<) does not, so there the threaded core
// is given the target + 1. (AND1/OR1 on $FD-$FF, the other divergence, do not
// occur in these programs; ApuIo.Or1WithCarrySetReadsOnlyInTheThreadedCore
// checks it.) The shared demos must also give one sound_crc32 with either core.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "sound/spc700.h"
#include "sound/sound_voice.h"
#include "tests/support/reference_picture.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"
#include "tools/rom_listing.h"

namespace {

constexpr int32_t LINE = 1368;
constexpr int FRAMES = 60;

// One core's whole sound-unit state; its RAM is a buffer of its own.
struct CoreState {
    SpcCpuState spc;
    ApuState apu;
    SoundState sound;
    DspKeyOnState keys;
    int32_t sound_cycles;
    uint32_t run_mode;
    std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000);
};

void save(CoreState& s) {
    s.spc = spc;
    s.apu = apu;
    s.sound = sound_state;
    s.keys = dsp_key_on;
    s.sound_cycles = cpu.sound_cycles;
    s.run_mode = cpu.sound_run_mode;
}

void load(CoreState& s, uint8_t fast) {
    spc = s.spc;
    apu = s.apu;
    sound_state = s.sound;
    dsp_key_on = s.keys;
    cpu.sound_cycles = s.sound_cycles;
    cpu.sound_run_mode = s.run_mode;
    settings.fast_sound_core = fast;
    spc.boot_shadow_ptr = apu.boot_shadow;
}

uint8_t packed_status(const CoreState& s, bool fast) {
    const uint8_t nz = static_cast<uint8_t>((s.spc.nz_result ? 0 : 0x02) | (s.spc.nz_result & 0x80));
    if (fast) return static_cast<uint8_t>((s.spc.psw & 0x7D) | nz);
    return static_cast<uint8_t>((s.spc.psw & 0x3C) | (s.spc.carry_flag ? 1 : 0) | (s.spc.overflow_flag ? 0x40 : 0) | nz);
}

// Returns the first difference, or "".
std::string compare(const CoreState& a, const CoreState& b, bool whole_ram) {
    if (a.spc.pc != b.spc.pc) return "pc";
    if (a.spc.a != b.spc.a || a.spc.x != b.spc.x || a.spc.y != b.spc.y || a.spc.s != b.spc.s) return "registers";
    if (packed_status(a, false) != packed_status(b, true)) return "status";
    if (a.sound_cycles != b.sound_cycles) return "sound_cycles";
    if (a.run_mode != b.run_mode) return "run mode";
    if (std::memcmp(a.apu.output_ports, b.apu.output_ports, 4) != 0) return "output ports";
    if (std::memcmp(a.apu.timer_counters, b.apu.timer_counters, sizeof a.apu.timer_counters) != 0 ||
        std::memcmp(a.apu.timer_targets, b.apu.timer_targets, sizeof a.apu.timer_targets) != 0 ||
        std::memcmp(a.apu.timer_enabled, b.apu.timer_enabled, sizeof a.apu.timer_enabled) != 0)
        return "timers";
    if (std::memcmp(a.apu.dsp_registers, b.apu.dsp_registers, 128) != 0) return "DSP registers";
    if (std::memcmp(a.ram.data() + 0xF0, b.ram.data() + 0xF0, 16) != 0) return "registers at $F0-$FF";
    if (whole_ram && a.ram != b.ram) return "sound RAM";
    return "";
}

// A raw sound program placed at $0200 after reset, run from there.
void start(CoreState& s, const std::vector<uint8_t>& program, int32_t unit, uint8_t fast) {
    spc.sound_ram = s.ram.data();
    settings.fast_sound_core = fast;
    settings.sound_mode = 1;
    spc.cycle_unit = unit;
    apu_reset();
    spc700_select_threaded_table();
    const size_t n = std::min<size_t>(program.size(), 0x10000 - 0x0200 - 0x40);
    std::memcpy(spc.sound_ram + 0x0200, program.data(), n);
    spc.pc = 0x0200;
    cpu.sound_run_mode = 1;
    save(s);
}

std::vector<std::string> sound_programs() {
    if (!public_testroms_present()) return {};
    std::vector<std::string> spcs;
    for (const char* folder : {"CPUTest/SPC700", "SPC700"})
        for (const std::string& rom : find_rom_images(public_testroms_dir() + "/" + folder, false)) {
            const std::string spc_path = rom.substr(0, rom.size() - 4) + ".spc";
            if (std::ifstream(spc_path)) spcs.push_back(spc_path);
        }
    return spcs;
}

class CoreLockstep : public ::testing::TestWithParam<std::string> {};

TEST_P(CoreLockstep, BothCoresAgreeAtEveryCatchUpTarget) {
    std::ifstream file(GetParam(), std::ios::binary);
    const std::vector<uint8_t> program((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(program.empty());
    ASSERT_TRUE(apu_init());
    uint8_t* const own_ram = spc.sound_ram;
    for (int32_t unit : {13, 14, 15, 21}) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        CoreState interpreter, threaded;
        start(interpreter, program, unit, 0);
        start(threaded, program, unit, 1);
        uint32_t seed = 12345;
        int ties = 0;
        std::string difference;
        for (uint32_t line = 1; line <= FRAMES * 262 && difference.empty(); ++line) {
            // Targets as a main processor's instructions would set them, then the line end.
            int32_t target = 0;
            while (difference.empty()) {
                seed = seed * 1103515245u + 12345u;
                target += 6 + static_cast<int32_t>((seed >> 16) % 48);
                if (target > LINE) target = LINE;
                const bool tie = interpreter.sound_cycles == target;
                ties += tie;
                if (interpreter.run_mode == 1) {
                    load(interpreter, 0);
                    apu_catch_up(target);
                    save(interpreter);
                    load(threaded, 1);
                    apu_catch_up(tie ? target + 1 : target);
                    save(threaded);
                }
                difference = compare(interpreter, threaded, target == LINE);
                if (target == LINE) break;
            }
            for (CoreState* s : {&interpreter, &threaded}) {
                load(*s, s == &threaded);
                if (cpu.sound_run_mode != 0)
                    cpu.sound_cycles -= LINE;
                else
                    cpu.sound_cycles = 0;
                apu_tick_timers(line % 262);
                save(*s);
            }
            if (!difference.empty()) ADD_FAILURE() << "line " << line << ": " << difference;
        }
        RecordProperty("ties_unit_" + std::to_string(unit), ties);
    }
    spc.sound_ram = own_ram;
    apu_reset();
}

std::string program_name(const ::testing::TestParamInfo<std::string>& info) {
    const size_t slash = info.param.find_last_of('/');
    std::string name = info.param.substr(slash + 1, info.param.size() - slash - 5);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(SharedPrograms, CoreLockstep, ::testing::ValuesIn(sound_programs()), program_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CoreLockstep);

std::vector<std::string> sound_demos() {
    if (!public_testroms_present()) return {};
    return find_rom_images(public_testroms_dir() + "/SPC700", false);
}

class DemoSound : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoSound, SameSoundWithEitherCore) {
    uint32_t crc[2] = {0, 0};
    for (int fast : {0, 1}) {
        RunnerOptions options = test_run_options();
        options.sound = true;
        options.draw = false;
        options.option_bytes = {{0x02, 1}, {0x36, fast}};
        const RunResult run = run_rom(GetParam(), 300, options);
        ASSERT_EQ(run.status, 0);
        crc[fast] = run.sound_crc32;
    }
    EXPECT_EQ(crc[0], crc[1]);
}

INSTANTIATE_TEST_SUITE_P(SharedDemos, DemoSound, ::testing::ValuesIn(sound_demos()), program_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DemoSound);

}  // namespace
