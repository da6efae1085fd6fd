// Per-game settings: titles, game codes and makers chosen exactly (Japanese
// titles by their header bytes), their values, map changes and byte patches.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "core/cartridge_layouts.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/game_quirks.h"
#include "core/memory_map.h"
#include "coproc/coproc.h"
#include "sound/sound_unit.h"
#include "tests/support/cart_loading.h"

namespace {

class GameSettings : public testing::Test {
protected:
    // Runs once per test, not once per cartridge. Tests that load several cartridges in a row
    // depend on set_up_cart to clear what the previous title left behind.
    void SetUp() override { prepare_core_for_cartridge_tests(); }

    // Builds a LoROM image from the header fields and loads it. The defaults are a neutral code
    // and maker, so a case that names only a title is decided by that title. HiROM and SA-1 cases
    // fill in their own HeaderFields and call init_image directly.
    void set_up_cart(const std::string& title, const std::string& code = "KTST", const std::string& maker = "01",
                     uint32_t size = 0x80000, uint8_t type = 0x02) {
        HeaderFields fields = cart_header(size, false, 0x20, type, title);
        fields.game_code = code;
        fields.maker_code = maker;
        image = make_cart_image(fields);
        // Without this a flag raised by one title would still be set for the next, and a later
        // case could pass on it. The memset also zeroes sram_fill, so the default has to be put
        // back after it, before the load.
        std::memset(&game_quirks, 0, sizeof game_quirks);
        game_quirks.sram_fill = DEFAULT_SRAM_FILL;
        // Loading YOSHI'S ISLAND is expected to set this to 1, so it must start at 0 for that
        // check to prove anything.
        cpu.interleave_tried = 0;
        init_image(image, false);
    }
    Bytes image;
};

struct CycleCase {
    const char* title;
    const char* code;
    const char* maker;
    int32_t cycle_unit;
};

}  // namespace

TEST_F(GameSettings, SoundProcessorCycleUnit) {
    // 21 is the value when nothing matches. The near misses show how exact the match is: AVCJ
    // gives 15 but AVCE 21, one added X loses the SOULBLAZER entry, and "Parlor! Mini" counts with
    // maker A0 but not B0. ACTRAISER with code JGXY gives 15 where the code alone gives 13, so the
    // title wins.
    const CycleCase cases[] = {
        {"ANY GAME", "KTST", "01", 21},
        {"ANY GAME", "CQ  ", "01", 13},
        {"ANY GAME", "JGXY", "01", 13},
        {"GAIA GENSOUKI 1 JPN", "KTST", "01", 13},
        {"ACTRAISER", "JGXY", "01", 15},
        {"ActRaiser-2 USA", "KTST", "01", 15},
        {"ANY GAME", "AVCJ", "01", 15},
        {"ANY GAME", "AVCE", "01", 21},
        {"ANY GAME", "E9 J", "01", 15},
        {"SOULBLAZER - 1 USA", "KTST", "01", 15},
        {"SOULBLAZER - 1 USAX", "KTST", "01", 21},
        {"\xC3\xDD\xBC\xC9\xB3\xC0", "KTST", "01", 15},
        {"Parlor! Mini", "KTST", "A0", 15},
        {"Parlor! Mini", "KTST", "B0", 21},
        {"SANKYO Fever! \xCC\xA8\xB0\xCA\xDE\xB0! 2", "KTST", "A0", 15},
        {"SWORD WORLD SFC 2", "KTST", "01", 15},
        {"LETs PACHINKO(3)", "KTST", "01", 15},
    };
    for (const CycleCase& c : cases) {
        set_up_cart(c.title, c.code, c.maker);
        EXPECT_EQ(spc.cycle_unit, c.cycle_unit) << c.title << " " << c.code;
    }
}

TEST_F(GameSettings, ScanLineLength) {
    // The last two rows share the code A3MJ: alone it gives 1504, but with the katakana title
    // 1381, so here too the title overrides the code.
    const struct {
        const char* title;
        const char* code;
        uint32_t h_max;
    } cases[] = {{"ANY GAME", "KTST", 1368},
                 {"ALIEN vs. PREDATOR", "KTST", 1778},
                 {"ANY GAME", "ASRJ", 1299},
                 {"ANY GAME", "A3RJ", 1409},
                 {"ANY GAME", "A9DJ", 1504},
                 {"ANY GAME", "A3MJ", 1504},
                 {"\xBD\xDA\xB2\xD4\xB0\xBD\xDE", "A3MJ", 1381}};
    for (const auto& c : cases) {
        set_up_cart(c.title, c.code);
        EXPECT_EQ(settings.h_max, c.h_max) << c.title << " " << c.code;
        // The product comes first because 256 / 342 is 0 in integers. 1368 gives exactly 1024;
        // 1778 gives 1330, the fraction dropped.
        EXPECT_EQ(settings.hblank_start, c.h_max * 256 / 342);
    }
}

TEST_F(GameSettings, QuirkFlagsByTitle) {
    // Each check is a function because it has to read the globals after its own cartridge is
    // loaded, not while the table is being built.
    const struct {
        const char* title;
        const char* what;
        std::function<bool()> holds;
    } cases[] = {
        {"STAR FOX", "both SuperFX quirks", [] { return settings.superfx_scroll_quirk && settings.superfx_slice_limit; }},
        {"Stunt Race FX", "slice limit only",
         [] { return !settings.superfx_scroll_quirk && settings.superfx_slice_limit; }},
        {"MADDEN NFL 94", "no idle-loop skip", [] { return settings.idle_loop_skip == 0; }},
        {"ANY GAME", "defaults",
         [] {
             // The default is compared with idle_skip_allowed rather than a constant, since the
             // skip follows whatever that setting permits.
             return settings.idle_loop_skip == settings.idle_skip_allowed && cpu.nmi_delay == 4 &&
                    coproc_read_hook == &dsp1_read && !settings.superfx_slice_limit && !settings.keep_timer_irqs;
         }},
        {"CACOMA KNIGHT", "late NMI", [] { return cpu.nmi_delay == 25; }},
        {"THE FLINTSTONES TTOSM", "sprite rotation", [] { return game_quirks.invert_obj_rotation == 1; }},
        {"F-ZERO", "mode 7 sprites", [] { return game_quirks.mode7_sprites_above == 1; }},
        {"SHIEN THE BLADE CHASER", "$4200 read", [] { return game_quirks.read_4200_as_4212 == 1; }},
        {"ALIENS vs. PREDATOR", "late NMI window", [] { return game_quirks.late_nmi_window == 1; }},
        {"\xBA\xDE\xBC\xDE\xD7 \xB6\xB2\xBC\xDE\xAD\xB3\xC0\xDE\xB2\xB9\xAF\xBE\xDD", "counter latch",
         [] { return game_quirks.latch_quirk == 1; }},
        {"\xBD\xB0\xCA\xDF\xB0\xCC\xA7\xD0\xBD\xC0 2", "sound port", [] { return game_quirks.sound_port_quirk == 1; }},
        {"PACHISLO \xB9\xDD\xB7\xAD\xB3", "$213E value", [] { return game_quirks.stat77_value == 1; }},
        {"DAFFY DUCK: MARV MISS", "timer IRQs kept", [] { return settings.keep_timer_irqs == 1; }},
        {"YOSHI'S ISLAND", "no late interleave", [] { return cpu.interleave_tried == 1; }},
        {"DUNGEON MASTER", "DSP-2 hooks",
         [] { return coproc_read_hook == &dsp2_read && coproc_write_hook == &dsp2_write; }},
    };
    for (const auto& c : cases) {
        set_up_cart(c.title);
        EXPECT_TRUE(c.holds()) << c.title << ": " << c.what;
    }
}

TEST_F(GameSettings, TitlesAreComparedAsBytes) {
    // The katakana title must match byte for byte; its UTF-8 spelling does not.
    set_up_cart("\xEF\xBE\x83\xEF\xBE\x9D");
    EXPECT_EQ(spc.cycle_unit, 21);
    set_up_cart("SFC \xB6\xD2\xDD\xD7\xB2\xC0\xDE\xB0");
    EXPECT_EQ(game_quirks.latch_quirk, 1);
    EXPECT_EQ(spc.cycle_unit, 15);
}

TEST_F(GameSettings, MapChanges) {
    set_up_cart("RADICAL DREAMERS", "KTST", "01", 0x400000);
    // The three targets in this map share one rule, address minus 0x500000: 0x710000 gives
    // 0x210000, 0x770000 gives 0x270000 and 0x805000 gives 0x305000.
    EXPECT_EQ(read_target(0x710000), memory.rom + 0x210000);
    EXPECT_EQ(write_target(0x770000), memory.rom + 0x270000);
    EXPECT_EQ(read_target(0x805000), memory.rom + 0x305000);
    // The block tables are indexed by address / 0x1000, so 0x710 stands for $71:0000 and 0x005 for
    // $00:5000.
    EXPECT_EQ(memory.block_is_ram[0x710], 1);
    EXPECT_EQ(memory.block_speed[0x005], 0x21u);

    set_up_cart("HOME ALONE");
    // The offset into SRAM is the low 16 bits of the address, whatever the bank: $BF:7FFF reaches
    // 0x7FFF.
    EXPECT_EQ(read_target(0x006000), memory.sram + 0x6000);
    EXPECT_EQ(write_target(0xBF7FFF), memory.sram + 0x7FFF);
    EXPECT_EQ(memory.block_is_ram[0x006], 1);

    set_up_cart("DRAGON KNIGHT 4");
    EXPECT_EQ(read_code(0x780000), MAP_LOROM_SRAM);
    EXPECT_EQ(write_code(0x7D0000), MAP_LOROM_SRAM);
    EXPECT_EQ(memory.block_speed[0x780], 0x21u);

    set_up_cart("MEGAMAN X", "KTST", "01", 0x100000, 0xF3);
    EXPECT_EQ(read_target(0x408000), memory.rom);
    EXPECT_EQ(write_code(0x408000), MAP_NONE);

    set_up_cart("HITOMI3");
    EXPECT_EQ(memory.sram_size_code, 1);
    // Size code 1 means 0x400 << 1 = 0x800 bytes, hence the mask 0x7FF.
    EXPECT_EQ(cpu.sram_mask, 0x7FFu);

    HeaderFields hi;
    hi.hirom = true;
    hi.map_mode = 0x21;
    hi.title = "BATMAN--REVENGE JOKER";
    init_image(make_cart_image(hi), true);
    // The header and the load both say HiROM, yet the title turns the map to LoROM: $00:8000 then
    // shows ROM offset 0, where HiROM would show 0x8000.
    EXPECT_EQ(memory.lorom, 1);
    EXPECT_EQ(read_target(0x008000), memory.rom);
}

TEST_F(GameSettings, ExpansionRamAndImagePatches) {
    set_up_cart("SFX \xC5\xB2\xC4\xB6\xDE\xDD\xC0\xDE\xD1\xD3\xC9\xB6\xDE\xC0\xD8 1");
    EXPECT_EQ(expansion_ram.bytes[0xB18], 0x4C);
    EXPECT_EQ(expansion_ram.bytes[0xB19], 0x4B);
    EXPECT_EQ(expansion_ram.bytes[0xB1A], 0xEA);

    HeaderFields fields;
    fields.title = "LOVE QUEST";
    // The image must be larger than 0x1385ED for the patched bytes to exist.
    fields.size = 0x140000;
    Bytes image = make_cart_image(fields);
    image[0x1385EC] = 0xEA;
    image[0x1385ED] = 0xB2;
    init_image(image, false);
    EXPECT_EQ(memory.rom[0x1385EC], 0xEA);
    // Only the second byte changes, from 0xB2; the first was 0xEA already.
    EXPECT_EQ(memory.rom[0x1385ED], 0xEA);

    fields.title = "SFC ODA NOBUNAGA";
    fields.size = 0x80000;
    image = make_cart_image(fields);
    image[0x7497] = 0x80;
    image[0x7498] = 0x00;  // not the expected byte: left alone
    // Has to follow the two byte writes, which would otherwise change the sum.
    set_valid_checksum(image, 0x7FB0);
    std::string output = init_image(image, false);
    EXPECT_EQ(memory.rom[0x7497], 0xEA);
    EXPECT_EQ(memory.rom[0x7498], 0x00);
    // The header's checksum is compared with the image as it was read, before the patches.
    EXPECT_NE(output.find("[checksum ok]"), std::string::npos) << output;
}

TEST_F(GameSettings, Sa1WaitPointsByGameCode) {
    HeaderFields fields;
    fields.map_mode = 0x23;
    fields.cartridge_type = 0x35;
    fields.size = 0x100000;
    fields.game_code = "AKFJ";
    init_image(make_cart_image(fields), false);
    EXPECT_EQ(sa1.wait_address, memory.rom + 0x0C93);
    EXPECT_EQ(sa1.wait_byte_1, memory.io_registers + 0x300A);
    EXPECT_EQ(sa1.wait_byte_2, memory.io_registers + 0x300E);
    fields.game_code = "AARJ";
    init_image(make_cart_image(fields), false);
    // The image is 0x100000 bytes, so the modulo leaves 0x01F85A as it is; it would wrap the
    // offset in a smaller one.
    EXPECT_EQ(sa1.wait_address, memory.rom + (0x01F85A % 0x100000));
    EXPECT_EQ(sa1.wait_byte_1, memory.sram + 0x0C64);
    fields.game_code = "AEPE";
    init_image(make_cart_image(fields), false);
    EXPECT_EQ(sa1.wait_address, memory.io_registers + 0x3700);
    // Loaded last on purpose: the pointers set for the earlier codes must be cleared by a
    // cartridge that has no entry.
    fields.game_code = "KTST";
    init_image(make_cart_image(fields), false);
    EXPECT_EQ(sa1.wait_address, nullptr);
    EXPECT_EQ(sa1.wait_byte_1, nullptr);
    EXPECT_EQ(sa1.wait_byte_2, nullptr);
}
