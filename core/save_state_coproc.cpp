// Save-state sections of the cartridge chips present: the SuperFX's record
// (its register space lies in the I/O register file), the DSP-1/DSP-2 port
// and working state, the C4's values and RAM, and the S-RTC. The S-DD1 keeps
// nothing between transfers beyond its registers and bank maps.
#include "core/save_state_sections.h"
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "coproc/c4/c4_state.h"
#include "coproc/coproc_ports.h"
#include "coproc/dsp1/dsp1_state.h"
#include "coproc/dsp2/dsp2_state.h"
#include "coproc/srtc/srtc.h"
#include "coproc/superfx/fx_state.h"

namespace {

// Describes the cartridge chips' records field by field, with one visitor per chip serving saving,
// checking and applying alike. The table at the end ties each visitor to a tag, a presence test
// and an optional rebuild step. Visitors reach their records through state_target, which is given
// the live record and a scratch twin, so that a file can be checked without touching the machine.
// The order of the calls in a visitor is the byte order in the file.
FxChipState scratch_fx;
CoprocIo scratch_io;
Dsp1State scratch_dsp1;
Dsp2State scratch_dsp2;
C4State scratch_c4;
SrtcState scratch_srtc;

// Asked on saving to leave out absent chips, and on loading to refuse a section for a chip the
// game lacks.
bool has_superfx() { return settings.has_superfx != 0; }
bool has_dsp() { return settings.has_dsp1 != 0; }
bool has_c4() { return settings.has_c4 != 0; }
bool has_srtc() { return settings.has_srtc != 0; }

void visit_superfx(StateIo& io) {
    FxChipState& f = state_target(io, fx, scratch_fx);
    io.fields(f.r);
    io.field(f.colr);
    io.field(f.por);
    io.field(f.sfr);
    // The three banks index the bank tables in rebuild_superfx, so they must be in range before
    // that runs.
    io.bounded(f.pbr, 0x7F, "a SuperFX bank out of range");
    io.bounded(f.rombr, 0x7F, "a SuperFX bank out of range");
    io.bounded(f.rambr, 3, "a SuperFX bank out of range");
    io.field(f.cbr);
    io.field(f.last_ram_address);
    io.bounded(f.dest_reg, 15, "a SuperFX register out of range");
    io.bounded(f.src_reg, 15, "a SuperFX register out of range");
    io.field(f.rom_buffer);
    io.field(f.pipe);
    io.field(f.sign_value);
    io.field(f.zero_value);
    io.field(f.carry_flag);
    io.field(f.overflow_value);
    io.bounded(f.colour_mode, 3, "a SuperFX colour mode out of range");
    io.bounded(f.scmr_height, 256, "a SuperFX screen height out of range");
    io.bounded(f.screen_height, 256, "a SuperFX screen height out of range");
    io.field(f.screen_base);
    io.field(f.screen_size);
    io.field(f.cache_active);
    io.field(f.instructions_left);
    io.field(f.ram_written);
}

// Bank pointers, pixel handlers and plotting tables follow the registers.
void rebuild_superfx() {
    // These are host addresses, which the file does not carry; they are looked up again from the
    // loaded bank numbers.
    fx.program_bank_ptr = fx.rom_bank_table[fx.pbr];
    fx.rom_bank_ptr = fx.rom_bank_table[fx.rombr];
    fx.ram_bank_ptr = fx.ram_bank_table[fx.rambr];
    fx_install_pixel_handlers();
    // Cleared before the build, so that tables made for the state before the load are not taken as
    // matching the loaded registers.
    fx.tables_mode = fx.tables_height = fx.tables_base = FX_NO_TABLES;
    fx_build_screen_tables();
}

void visit_matrix(StateIo& io, Dsp1Matrix& m) {
    io.fields(m.m);
    io.field(m.scale);
}

// One section holds three records in a row: the port, the DSP-1 and the DSP-2. All three are
// present whenever has_dsp is true.
void visit_dsp(StateIo& io) {
    CoprocIo& c = state_target(io, coproc_io, scratch_io);
    io.field(c.waiting_for_command);
    io.field(c.command);
    io.field(c.params_due);
    io.field(c.param_count);
    io.field(c.out_left);
    io.field(c.out_pos);
    io.fields(c.params);
    io.fields(c.out);
    Dsp1State& d = state_target(io, dsp1_state, scratch_dsp1);
    io.field(d.focus_x);
    io.field(d.focus_y);
    io.field(d.focus_z);
    io.field(d.eye_distance);
    io.field(d.screen_distance);
    io.field(d.azimuth);
    io.field(d.zenith);
    io.float_bits(d.eye_x);
    io.float_bits(d.eye_y);
    io.float_bits(d.eye_z);
    io.float_bits(d.pitch);
    io.float_bits(d.heading);
    io.field(d.raster_line_offset);
    io.float_bits(d.centre_x);
    io.float_bits(d.centre_y);
    io.float_bits(d.ground_x);
    io.float_bits(d.ground_y);
    io.field(d.raster_line);
    io.fields(d.raster_out);
    for (Dsp1Matrix& m : d.matrix) visit_matrix(io, m);
    Dsp2State& t = state_target(io, dsp2_state, scratch_dsp2);
    io.field(t.transparent);
    io.field(t.overlay_stage);
    io.field(t.overlay_count);
    io.field(t.mirror_stage);
    io.field(t.mirror_count);
    io.field(t.scale_stage);
    io.field(t.scale_pixels);
    io.field(t.scale_bytes);
}

void rebuild_dsp() {
    // Neither the tables nor this flag are in the file, so the flag still tells whether this run
    // has built them.
    if (!dsp1_state.tables_built) dsp1_build_tables();
}

void visit_c4(StateIo& io) {
    C4State& c = state_target(io, c4_state, scratch_c4);
    io.field(c.point_x);
    io.field(c.point_y);
    io.field(c.point_z);
    io.field(c.angle_x);
    io.field(c.angle_y);
    io.field(c.angle_z);
    io.field(c.scale);
    io.field(c.vector_x);
    io.field(c.vector_y);
    io.field(c.angle);
    io.field(c.length);
    // The RAM is passed without a scratch twin, so bytes() itself must leave it alone during the
    // check.
    io.bytes(memory.c4_ram, C4_RAM_SIZE);
}

void visit_srtc(StateIo& io) {
    SrtcState& s = state_target(io, srtc, scratch_srtc);
    io.field(s.clock_unset);
    io.field(s.clock_valid);
    io.fields(s.digits);
    io.field(s.index);
    // The index may be -1, and bounded is given an upper limit only, so both ends are tested by
    // hand: -1 to SRTC_DIGITS - 1 pass.
    if (!io.writing() && (s.index < -1 || s.index >= SRTC_DIGITS)) io.fail("a clock digit out of range");
    io.bounded(s.mode, SRTC_MODE_IDLE, "an unknown clock mode");
    io.field(s.elapsed);
}

}  // namespace

// Tags are compared as exactly four bytes, hence the padding blanks. A null rebuild means that
// nothing has to be derived after loading.
const StateSection coproc_state_sections[] = {
    {"GSU ", has_superfx, visit_superfx, rebuild_superfx},
    {"DSP1", has_dsp, visit_dsp, rebuild_dsp},
    {"C4  ", has_c4, visit_c4, nullptr},
    {"SRTC", has_srtc, visit_srtc, nullptr},
};
const int coproc_state_section_count = sizeof coproc_state_sections / sizeof coproc_state_sections[0];
