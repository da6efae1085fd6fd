// Writes the seed corpus of every fuzz target into <folder>/<target>/: small
// valid inputs made with the emulator's own writers where it has them
// (battery-RAM files with and without the clock's tail, option records, PNG
// pictures), and short command streams and programs for the chips.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <lodepng.h>
#include "core/battery_ram.h"
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/rom_loader.h"
#include "core/save_state.h"
#include "frontend/options.h"
#include "tests/fuzz/state_cartridge.h"
#include "tests/support/cart_images.h"

namespace {

std::string root;

void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::string folder = root + "/" + target;
    mkdir(folder.c_str(), 0755);
    write_file(folder + "/" + name, bytes);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A battery-RAM file as the emulator saves it for a cartridge with the given
// RAM size code, with or without the clock.
Bytes saved_battery_ram(uint8_t sram_code, bool clock) {
    HeaderFields fields = cart_header(0x20000, false, 0x20, clock ? (sram_code ? 0x55 : 0x50) : 0x02);
    fields.sram_size_code = sram_code;
    fields.rom_size_code = 0x07;
    write_file("seed_cart.sfc", make_cart_image(fields));
    set_core_defaults();
    Bytes saved;
    if (load_rom_file(memory, "seed_cart.sfc")) {
        for (uint32_t i = 0; i < battery_ram_bytes(memory); ++i) memory.sram[i] = static_cast<uint8_t>(i * 3);
        if (save_battery_ram(memory, "seed_cart.srm")) saved = read_file("seed_cart.srm");
        std::remove("seed_cart.srm");
    }
    std::remove("seed_cart.sfc");
    return saved;
}

void battery_ram_seeds() {
    const struct {
        uint8_t code;
        bool clock;
        const char* name;
    } cases[] = {{3, false, "ram_8k"}, {1, false, "ram_2k"}, {3, true, "ram_8k_clock"}, {0, true, "clock_only"}};
    for (const auto& c : cases) {
        Bytes input{static_cast<uint8_t>(c.code | (c.clock ? 8 : 0))};
        append(input, saved_battery_ram(c.code, c.clock));
        seed("battery_ram_fuzz", c.name, input);
    }
}

void option_record_seeds() {
    set_default_settings();
    const uint8_t* record = reinterpret_cast<const uint8_t*>(&menu_options);
    seed("option_record_fuzz", "defaults", Bytes(record, record + MENU_OPTIONS_SIZE));
    seed("option_record_fuzz", "short", Bytes(record, record + 20));
}

void theme_config_seeds() {
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 17);
    unsigned char* png = nullptr;
    size_t png_size = 0;
    if (lodepng_encode32(&png, &png_size, pixels.data(), 4, 4) != 0) return;
    Bytes input = text("[general]\ntheme=blue\nlast_loaded=roms/game.sfc\n");
    input.push_back(0);
    append(input, text("[colors]\ntext_title=RGB(255, 0, 0)\ntext_focus=RGB(0, 255, 0)\ntext_item=RGB(1, 2, 3)\n"
                       "background=RGB(0, 0, 64)\n[bitmaps]\nbackground=background.png\nbar=bar.png\n"
                       "loading=loading.png\ningame=ingame.png\n"));
    input.push_back(0);
    input.insert(input.end(), png, png + png_size);
    free(png);
    seed("theme_config_fuzz", "blue_theme", input);
    seed("theme_config_fuzz", "config_only", text("[general]\ntheme=default\n"));
}

void put_le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void sdd1_pack_seeds() {
    Bytes index;
    for (uint32_t key : {0x00010u, 0x21003u, 0xFFFFF7u, 0x80000000u}) {
        put_le32(index, key);
        put_le32(index, (key & 0xFF) * 4);
        put_le32(index, 0);
    }
    Bytes input{static_cast<uint8_t>(index.size()), 0};
    append(input, index);
    for (int i = 0; i < 1200; ++i) input.push_back(static_cast<uint8_t>(i));
    seed("sdd1_pack_fuzz", "four_entries", input);
}

void hackbase_seeds() {
    Bytes input{0x12, 0x34, 0xAB, 0xCD};
    append(input, text("00000000|10=42\r\n1234ABCD|100=42,0x200=4201,-1=42,FFFF=42EA\r\n"));
    seed("hackbase_fuzz", "two_lines", input);
}

void superfx_seeds() {
    // Pages, R0-R14, PC, PBR ROMBR CFGR SCBR CLSR SCMR RAMBR POR, slices.
    Bytes header{2};
    for (int r = 0; r < 15; ++r) {
        header.push_back(static_cast<uint8_t>(r * 9));
        header.push_back(static_cast<uint8_t>(r));
    }
    append(header, {0x00, 0x01, 0x40, 0x00, 0x00, 0x00, 0x00, 0x39, 0x00, 0x00, 3});
    // Arithmetic, a plot loop and a RAM store, each ended by STOP.
    const Bytes programs[] = {
        {0xA0, 0x05, 0x50, 0x3D, 0x60, 0x3E, 0x71, 0x9F, 0x00, 0x01},
        {0xA1, 0x10, 0xA2, 0x08, 0x4E, 0x4C, 0x3C, 0x04, 0x01, 0x00, 0x01},
        {0xF0, 0x34, 0x12, 0xA1, 0x20, 0x31, 0x3D, 0x41, 0x00, 0x01},
    };
    int n = 0;
    for (const Bytes& program : programs) {
        Bytes input = header;
        append(input, program);
        seed("superfx_fuzz", "program_" + std::to_string(n++), input);
    }
}

void dsp_seeds() {
    // Write (op 0) of each byte to the data port: DSP-1 multiply and
    // projection set-up, then reads of the results (op 1).
    Bytes dsp1{0};
    for (uint8_t b : {0x00, 0x00, 0x40, 0x00, 0x20, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0x02})
        append(dsp1, {0x00, b});
    for (int i = 0; i < 8; ++i) append(dsp1, {0x01, 0});
    seed("dsp_fuzz", "dsp1_commands", dsp1);
    Bytes dsp2{1};
    for (uint8_t b : {0x09, 0x02, 0x00, 0x03, 0x00, 0x06, 0x02, 0x12, 0x34, 0x0D, 0x04, 0x08, 0x11, 0x22, 0x33, 0x44})
        append(dsp2, {0x00, b});
    for (int i = 0; i < 8; ++i) append(dsp2, {0x01, 0});
    seed("dsp_fuzz", "dsp2_commands", dsp2);
}

void c4_seeds() {
    // Parameters at $7F80 and commands at $7F4F (register triplets), and a
    // ROM-to-RAM copy set up at $7F40-$7F47.
    Bytes input{3};
    for (uint8_t reg = 0x80; reg < 0x90; ++reg) append(input, {0x80, reg, static_cast<uint8_t>(reg * 5)});
    for (uint8_t command : {0x00, 0x01, 0x05, 0x0D, 0x10, 0x13, 0x15, 0x1F, 0x22, 0x25, 0x2D, 0x40, 0x54, 0x5C})
        append(input, {0x80, 0x4F, command});
    for (uint8_t reg = 0x40; reg < 0x47; ++reg) append(input, {0x80, reg, 0x10});
    append(input, {0x80, 0x47, 0x00});
    for (int i = 0; i < 16; ++i) append(input, {0x7F, static_cast<uint8_t>(0x80 + i), 0, 0xC0, static_cast<uint8_t>(i), 0});
    seed("c4_fuzz", "commands", input);
}

// A voice playing a looped BRR block with echo, and a program that keys it
// on, starts a timer and copies the timer's counter to a port.
void spc700_seeds() {
    for (uint8_t control : {0x00, 0x01, 0x0B}) {
        Bytes input{control, 0x00, 0x00, 0x00, 0xEF, 0x02, 0x00, 0x02};
        Bytes dsp(128, 0);
        dsp[0x00] = dsp[0x01] = 0x7F;  // voice 0 volume
        dsp[0x02] = 0x00;
        dsp[0x03] = 0x10;              // pitch $1000
        dsp[0x05] = 0x8F;              // ADSR on
        dsp[0x06] = 0xE0;
        dsp[0x0C] = dsp[0x1C] = 0x7F;  // main volume
        dsp[0x2C] = dsp[0x3C] = 0x40;  // echo volume
        dsp[0x0D] = 0x40;              // echo feedback
        dsp[0x0F] = 0x7F;              // FIR tap 0
        dsp[0x3D] = 0x00;
        dsp[0x4D] = 0x01;              // echo on voice 0
        dsp[0x5D] = 0x03;              // directory at $0300
        dsp[0x6C] = 0x00;              // FLG: echo writes on
        dsp[0x6D] = 0x80;              // echo buffer at $8000
        dsp[0x7D] = 0x02;
        dsp[0x4C] = 0x01;              // key on voice 0
        append(input, dsp);
        Bytes ram(0x500, 0);
        const Bytes program{0x8F, 0x0A, 0xFA, 0x8F, 0x01, 0xF1, 0x8F, 0x4C, 0xF2, 0x8F, 0x01, 0xF3,
                            0xE4, 0xFD, 0xBC, 0xC4, 0xF4, 0x2F, 0xF9};
        std::copy(program.begin(), program.end(), ram.begin() + 0x200);
        ram[0x300] = 0x00;
        ram[0x301] = 0x04;
        ram[0x302] = 0x00;
        ram[0x303] = 0x04;
        ram[0x400] = 0xB3;  // range 11, filter 0, loop and end
        for (int i = 1; i < 9; ++i) ram[0x400 + i] = static_cast<uint8_t>(i & 1 ? 0x7F : 0x81);
        append(input, ram);
        seed("spc700_fuzz", "voice_and_timer_" + std::to_string(control), input);
    }
}

// States of the fuzz target's cartridge after 10 and after 40 frames.
void save_state_seeds() {
    for (int frames : {10, 40}) {
        std::vector<uint8_t> state;
        char message[SAVE_STATE_MESSAGE];
        if (load_state_cartridge(frames) && build_machine_state(state, message, sizeof message))
            seed("save_state_fuzz", "after_" + std::to_string(frames), state);
    }
}

void cart_loader_seeds() {
    Bytes image = make_cart_image(cart_header(0x10000, false, 0x20, 0x02));
    Bytes input{0};
    append(input, image);
    seed("cart_loader_fuzz", "lorom_64k", input);
}

}  // namespace

// The patching target makes its states itself: a plain and a DSP-1
// cartridge with no patch, one patch in each of a few sections, a cut.
void save_state_patch_seeds() {
    seed("save_state_patch_fuzz", "plain", Bytes{0});
    seed("save_state_patch_fuzz", "dsp1_patches", Bytes{1, 0, 8, 0, 0xFF, 5, 9, 0, 7, 2, 3, 1, 0x40, 0xFF, 0x10, 0, 0x80});
    seed("save_state_patch_fuzz", "cut", Bytes{2, 3, 0, 0, 1, 0x80});
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrel-fuzz-seeds <corpus folder>\n");
        return 2;
    }
    root = argv[1];
    mkdir(root.c_str(), 0755);
    // Images and battery-RAM files of the seeds' own runs go into a scratch
    // folder beside the corpora, never into the caller's folder.
    char absolute[4096];
    if (!realpath(root.c_str(), absolute)) return 1;
    root = absolute;
    const std::string scratch = root + "/scratch";
    mkdir(scratch.c_str(), 0755);
    if (chdir(scratch.c_str()) != 0) return 1;
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    init_memory(memory);
    cart_loader_seeds();
    battery_ram_seeds();
    option_record_seeds();
    theme_config_seeds();
    sdd1_pack_seeds();
    hackbase_seeds();
    superfx_seeds();
    dsp_seeds();
    c4_seeds();
    spc700_seeds();
    save_state_seeds();
    save_state_patch_seeds();
    return 0;
}
