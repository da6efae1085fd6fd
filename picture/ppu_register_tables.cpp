// The three dispatch tables of $2100-$2190 (a slot per address, the
// register's name beside it) and the routing of the whole $2000-$3FFF page.
#include <array>
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "coproc/coproc.h"
#include "frontend/options.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"

namespace {

// One slot per address: the direct and the queued handler side by side, so the
// two tables cannot drift apart where they are meant to agree.
struct WriteSlot {
    PpuWriteHandler direct;
    PpuWriteHandler queued;
};

constexpr WriteSlot both(PpuWriteHandler handler) { return {handler, handler}; }

constexpr WriteSlot WRITE_SLOTS[PPU_WRITE_SLOTS] = {
    {write_inidisp_direct, write_inidisp_queued},  // $2100 INIDISP
    {write_obsel_direct, write_obsel_queued},  // $2101 OBSEL
    both(write_oam_address_low),  // $2102 OAMADDL
    both(write_oam_address_high),  // $2103 OAMADDH
    both(write_oam_data),  // $2104 OAMDATA
    {write_bgmode_direct, write_bgmode_queued},  // $2105 BGMODE
    {write_mosaic_direct, write_mosaic_queued},  // $2106 MOSAIC
    {write_bg_map_direct, write_bg_map_queued},  // $2107 BG1SC
    {write_bg_map_direct, write_bg_map_queued},  // $2108 BG2SC
    {write_bg_map_direct, write_bg_map_queued},  // $2109 BG3SC
    {write_bg_map_direct, write_bg_map_queued},  // $210A BG4SC
    {write_bg_name_base_direct, write_bg_name_base_queued},  // $210B BG12NBA
    {write_bg_name_base_direct, write_bg_name_base_queued},  // $210C BG34NBA
    both(write_bg_scroll),  // $210D BG1HOFS
    both(write_bg_scroll),  // $210E BG1VOFS
    both(write_bg_scroll),  // $210F BG2HOFS
    both(write_bg_scroll),  // $2110 BG2VOFS
    both(write_bg_scroll),  // $2111 BG3HOFS
    both(write_bg_scroll),  // $2112 BG3VOFS
    both(write_bg_scroll),  // $2113 BG4HOFS
    both(write_bg_scroll),  // $2114 BG4VOFS
    both(write_vram_mode),  // $2115 VMAIN
    both(write_vram_address_low),  // $2116 VMADDL
    both(write_vram_address_high),  // $2117 VMADDH
    both(write_vram_data_low),  // $2118 VMDATAL
    both(write_vram_data_high),  // $2119 VMDATAH
    {write_m7sel_direct, write_m7sel_queued},  // $211A M7SEL
    both(write_m7_matrix),  // $211B M7A
    both(write_m7_matrix),  // $211C M7B
    both(write_m7_matrix),  // $211D M7C
    both(write_m7_matrix),  // $211E M7D
    both(write_m7_matrix),  // $211F M7X
    both(write_m7_matrix),  // $2120 M7Y
    both(write_cgram_address),  // $2121 CGADD
    both(write_cgram_data),  // $2122 CGDATA
    {write_window_enables_direct, write_window_enables_queued},  // $2123 W12SEL
    {write_window_enables_direct, write_window_enables_queued},  // $2124 W34SEL
    {write_window_enables_direct, write_window_enables_queued},  // $2125 WOBJSEL
    {write_window_position_direct, write_window_position_queued},  // $2126 WH0
    {write_window_position_direct, write_window_position_queued},  // $2127 WH1
    {write_window_position_direct, write_window_position_queued},  // $2128 WH2
    {write_window_position_direct, write_window_position_queued},  // $2129 WH3
    {write_window_logic_direct, write_window_logic_queued},  // $212A WBGLOG
    {write_window_logic_direct, write_window_logic_queued},  // $212B WOBJLOG
    {write_layer_enables_direct, write_layer_enables_queued},  // $212C TM
    {write_layer_enables_direct, write_layer_enables_queued},  // $212D TS
    {write_layer_enables_direct, write_layer_enables_queued},  // $212E TMW
    {write_layer_enables_direct, write_layer_enables_queued},  // $212F TSW
    {write_cgwsel_direct, write_cgwsel_queued},  // $2130 CGWSEL
    {write_cgadsub_direct, write_cgadsub_queued},  // $2131 CGADSUB
    {write_coldata_direct, write_coldata_queued},  // $2132 COLDATA
    both(write_setini),  // $2133 SETINI
    both(write_ignored),  // $2134 MPYL
    both(write_ignored),  // $2135 MPYM
    both(write_ignored),  // $2136 MPYH
    both(write_ignored),  // $2137 SLHV
    both(write_ignored),  // $2138 RDOAM
    both(write_ignored),  // $2139 RDVRAML
    both(write_ignored),  // $213A RDVRAMH
    both(write_ignored),  // $213B RDCGRAM
    both(write_ignored),  // $213C OPHCT
    both(write_ignored),  // $213D OPVCT
    both(write_ignored),  // $213E STAT77
    both(write_ignored),  // $213F STAT78
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2140-$2143 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2144-$2147 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2148-$214B APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $214C-$214F APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2150-$2153 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2154-$2157 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2158-$215B APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $215C-$215F APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2160-$2163 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2164-$2167 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2168-$216B APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $216C-$216F APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2170-$2173 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2174-$2177 APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $2178-$217B APUIO0-3
    both(write_sound_port), both(write_sound_port), both(write_sound_port), both(write_sound_port),  // $217C-$217F APUIO0-3
    both(write_wram_data),  // $2180 WMDATA
    both(write_wram_address),  // $2181 WMADDL
    both(write_wram_address),  // $2182 WMADDM
    both(write_wram_address),  // $2183 WMADDH
};

template <PpuWriteHandler WriteSlot::*Mode>
constexpr std::array<PpuWriteHandler, PPU_WRITE_SLOTS> write_table() {
    std::array<PpuWriteHandler, PPU_WRITE_SLOTS> table{};
    for (int slot = 0; slot < PPU_WRITE_SLOTS; ++slot) table[slot] = WRITE_SLOTS[slot].*Mode;
    return table;
}

}  // namespace

const std::array<PpuWriteHandler, PPU_WRITE_SLOTS> ppu_write_table_direct = write_table<&WriteSlot::direct>();
const std::array<PpuWriteHandler, PPU_WRITE_SLOTS> ppu_write_table_queued = write_table<&WriteSlot::queued>();

const std::array<PpuReadHandler, PPU_READ_SLOTS> ppu_read_table = {{
    read_register_file,  // $2100 INIDISP
    read_register_file,  // $2101 OBSEL
    read_oam_address_low,  // $2102 OAMADDL
    read_oam_address_high,  // $2103 OAMADDH
    read_register_file,  // $2104 OAMDATA
    read_register_file,  // $2105 BGMODE
    read_register_file,  // $2106 MOSAIC
    read_register_file,  // $2107 BG1SC
    read_register_file,  // $2108 BG2SC
    read_register_file,  // $2109 BG3SC
    read_register_file,  // $210A BG4SC
    read_register_file,  // $210B BG12NBA
    read_register_file,  // $210C BG34NBA
    read_register_file,  // $210D BG1HOFS
    read_register_file,  // $210E BG1VOFS
    read_register_file,  // $210F BG2HOFS
    read_register_file,  // $2110 BG2VOFS
    read_register_file,  // $2111 BG3HOFS
    read_register_file,  // $2112 BG3VOFS
    read_register_file,  // $2113 BG4HOFS
    read_register_file,  // $2114 BG4VOFS
    read_register_file,  // $2115 VMAIN
    read_vram_address_low,  // $2116 VMADDL
    read_vram_address_high,  // $2117 VMADDH
    read_register_file,  // $2118 VMDATAL
    read_register_file,  // $2119 VMDATAH
    read_register_file,  // $211A M7SEL
    read_register_file,  // $211B M7A
    read_register_file,  // $211C M7B
    read_register_file,  // $211D M7C
    read_register_file,  // $211E M7D
    read_register_file,  // $211F M7X
    read_register_file,  // $2120 M7Y
    read_cgram_address,  // $2121 CGADD
    read_register_file,  // $2122 CGDATA
    read_register_file,  // $2123 W12SEL
    read_register_file,  // $2124 W34SEL
    read_register_file,  // $2125 WOBJSEL
    read_register_file,  // $2126 WH0
    read_register_file,  // $2127 WH1
    read_register_file,  // $2128 WH2
    read_register_file,  // $2129 WH3
    read_register_file,  // $212A WBGLOG
    read_register_file,  // $212B WOBJLOG
    read_register_file,  // $212C TM
    read_register_file,  // $212D TS
    read_register_file,  // $212E TMW
    read_register_file,  // $212F TSW
    read_register_file,  // $2130 CGWSEL
    read_register_file,  // $2131 CGADSUB
    read_register_file,  // $2132 COLDATA
    read_register_file,  // $2133 SETINI
    read_m7_product,  // $2134 MPYL
    read_m7_product,  // $2135 MPYM
    read_m7_product,  // $2136 MPYH
    read_latch_counters,  // $2137 SLHV
    read_oam_data,  // $2138 RDOAM
    read_vram_data_low,  // $2139 RDVRAML
    read_vram_data_high,  // $213A RDVRAMH
    read_cgram_data,  // $213B RDCGRAM
    read_h_counter,  // $213C OPHCT
    read_v_counter,  // $213D OPVCT
    read_stat77,  // $213E STAT77
    read_stat78,  // $213F STAT78
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2140-$2143 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2144-$2147 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2148-$214B APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $214C-$214F APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2150-$2153 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2154-$2157 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2158-$215B APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $215C-$215F APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2160-$2163 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2164-$2167 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2168-$216B APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $216C-$216F APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2170-$2173 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2174-$2177 APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $2178-$217B APUIO0-3
    read_sound_port, read_sound_port, read_sound_port, read_sound_port,  // $217C-$217F APUIO0-3
    read_wram_data,  // $2180 WMDATA
    read_register_file,  // $2181 WMADDL
    read_register_file,  // $2182 WMADDM
    read_register_file,  // $2183 WMADDH
    read_zero, read_zero, read_zero, read_zero,  // $2184-$2187 unused
    read_zero, read_zero, read_zero, read_zero,  // $2188-$218B unused
    read_zero, read_zero, read_zero, read_zero,  // $218C-$218F unused
    read_one,  // $2190 
}};

PpuWriteHandler ppu_port_write_handler(uint16_t address) {
    address = uint16_t(0x2100 | (address & 0xFF));
    if (address > 0x2183) return store_register;
    const auto& table = menu_options.delayed_raster_fx ? ppu_write_table_queued : ppu_write_table_direct;
    return table[address - PPU_TABLE_BASE];
}

// The drawing registers of both tables, $2133 and the plain stores return at
// once on the stored byte; the read-only ports ignore every write.
bool ppu_port_ignores_same_byte(uint16_t address) {
    address = uint16_t(0x2100 | (address & 0xFF));
    return address <= 0x2101 || (address >= 0x2105 && address <= 0x210C) || address == 0x211A ||
           (address >= 0x2123 && address <= 0x213F) || address > 0x2183;
}

void write_ppu_port(uint8_t value, uint16_t address) {
    address &= 0x7FFF;
    if (address < 0x2100) {
        register_file[address] = value;
    } else if (address <= 0x2183) {
        const auto& table = menu_options.delayed_raster_fx ? ppu_write_table_queued : ppu_write_table_direct;
        table[address - PPU_TABLE_BASE](value, address);
    } else if (settings.has_sa1) {
        if (address >= 0x2200 && address <= 0x23FE) sa1_write_register(value, address);
        else register_file[address] = value;
    } else if (address >= 0x3000 && address <= 0x32FF) {
        // Without a SuperFX these writes are dropped, not even stored.
        if (settings.has_superfx) fx_write_register(address, value);
    } else {
        if (address == 0x2801 && settings.has_srtc) srtc_write(value);
        register_file[address] = value;
    }
}

uint8_t read_ppu_port(uint16_t address) {
    address &= 0x7FFF;
    if (address < 0x2100) return 0;
    if (address <= 0x2190) return ppu_read_table[address - PPU_TABLE_BASE](address);
    if (settings.has_sa1) return sa1_read_register(address);
    if (address >= 0x3000 && address <= 0x32FF) return settings.has_superfx ? fx_read_register(address) : 0x30;
    if (address == 0x21C2) return 0x20;
    if (address == 0x2800) return settings.has_srtc ? srtc_read() : 0;
    return 0;
}
