// Routing of the $4000-$5FFF page and the $4200-$421F registers: interrupt
// and timer enables, multiplier and divider, DMA start, FastROM and the
// status registers. Bytes without special handling live in the register file.
#include "core/cpu_ports.h"
#include "coproc/coproc.h"
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/frame_loop.h"
#include "core/game_quirks.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"

namespace {

using PortWrite = void (*)(uint8_t value, uint16_t address);
using PortRead = uint8_t (*)(uint16_t address);

void store(uint8_t value, uint16_t address) { register_file[address] = value; }
void ignore(uint8_t, uint16_t) {}
uint8_t stored(uint16_t address) { return register_file[address]; }

void clear_timer_sources() {
    cpu.irq_sources &= static_cast<uint8_t>(~(IRQ_SOURCE_H_TIMER | IRQ_SOURCE_V_TIMER));
    if (!cpu.irq_sources) cpu.cpu_flags &= ~CPU_FLAG_IRQ;
}

// A V-timer IRQ that is due on the current line fires at once.
void v_timer_reached() {
    if (ppu.h_irq_enabled)
        update_h_irq_position();
    else if (ppu.v_timer == cpu.v_counter)
        raise_irq_source(IRQ_SOURCE_V_TIMER);
}

void write_nmitimen(uint8_t value, uint16_t address) {
    if (!(value & 0x20)) {
        ppu.v_irq_enabled = 0;
    } else if (!ppu.v_irq_enabled) {
        ppu.v_irq_enabled = 1;
        v_timer_reached();
    }
    if (!(value & 0x10)) {
        ppu.h_irq_position = static_cast<int16_t>(settings.h_max + 1);
        ppu.h_irq_enabled = 0;
    } else if (!ppu.h_irq_enabled) {
        ppu.h_irq_enabled = 1;
        update_h_irq_position();
    }
    if (!settings.keep_timer_irqs) clear_timer_sources();

    const uint32_t height = ppu.screen_height;
    const uint32_t window = game_quirks.late_nmi_window ? 25 : 15;
    if ((value & 0x80) && !(register_file[0x4200] & 0x80) && cpu.v_counter > height &&
        cpu.v_counter <= height + window && (register_file[0x4210] & 0x80) && !cpu.nmi_raised) {
        cpu.cpu_flags |= CPU_FLAG_NMI;
        cpu.nmi_countdown = cpu.nmi_delay;
        cpu.nmi_raised = 1;
    }
    store(value, address);
}

void write_wrmpyb(uint8_t value, uint16_t address) {
    const uint16_t product = static_cast<uint16_t>(register_file[0x4202] * value);
    register_file[0x4216] = product & 0xFF;
    register_file[0x4217] = product >> 8;
    store(value, address);
}

void write_wrdivb(uint8_t value, uint16_t address) {
    const uint16_t dividend = static_cast<uint16_t>(register_file[0x4204] | register_file[0x4205] << 8);
    uint16_t quotient = 0xFFFF;
    uint16_t remainder = dividend;
    if (value) {
        quotient = static_cast<uint16_t>(dividend / value);
        remainder = static_cast<uint16_t>(dividend % value);
    }
    register_file[0x4214] = quotient & 0xFF;
    register_file[0x4215] = quotient >> 8;
    register_file[0x4216] = remainder & 0xFF;
    register_file[0x4217] = remainder >> 8;
    store(value, address);
}

void set_h_timer(uint16_t timer) {
    const bool changed = timer != ppu.h_timer;
    ppu.h_timer = timer;
    if (ppu.h_irq_enabled && changed) update_h_irq_position();
}

void set_v_timer(uint16_t timer) {
    const bool changed = timer != ppu.v_timer;
    ppu.v_timer = timer;
    if (ppu.v_irq_enabled && changed) v_timer_reached();
}

// $4207/$4209 hold the low byte, $4208/$420A bit 8 of the timer.
uint16_t timer_with_byte(uint16_t timer, uint8_t value, uint16_t address) {
    if (address & 1) return static_cast<uint16_t>((timer & 0x100) | value);
    return static_cast<uint16_t>((timer & 0xFF) | (value & 1) << 8);
}

void write_h_timer(uint8_t value, uint16_t address) {
    set_h_timer(timer_with_byte(ppu.h_timer, value, address));
    store(value, address);
}
void write_v_timer(uint8_t value, uint16_t address) {
    set_v_timer(timer_with_byte(ppu.v_timer, value, address));
    store(value, address);
}

void write_mdmaen(uint8_t value, uint16_t address) {
    store(value, address);
    for (int channel = 0; channel < DMA_CHANNEL_COUNT; ++channel)
        if (value & (1 << channel)) do_dma_channel(channel);
}

void write_hdmaen(uint8_t value, uint16_t address) {
    ppu_render.hdma_mask = value;
    store(value, address);
}

void write_memsel(uint8_t value, uint16_t address) {
    if ((value ^ register_file[0x420D]) & 1) {
        cpu.fastrom_speed = (value & 1) ? 6 : 8;
        refresh_fastrom_speed(memory);
    }
    store(value, address);
}

void write_rdnmi(uint8_t, uint16_t) { register_file[0x4210] = 0; }

void write_timeup(uint8_t value, uint16_t address) {
    clear_timer_sources();
    store(value, address);
}

// $4212 status: H-blank in bit 6, V-blank in bit 7, the automatic joypad
// read in bit 0 during the three lines after the picture.
uint8_t hvbjoy_status() {
    const uint8_t hblank = cpu.cpu_cycles >= static_cast<int32_t>(settings.hblank_start) ? 0x40 : 0;
    const uint32_t height = ppu.screen_height;
    if (cpu.v_counter <= height) return hblank;
    if (cpu.v_counter <= height + 3) return static_cast<uint8_t>(0x81 | hblank);
    return static_cast<uint8_t>(0x80 | hblank);
}

uint8_t read_nmitimen(uint16_t address) {
    return game_quirks.read_4200_as_4212 ? hvbjoy_status() : stored(address);
}
uint8_t read_htimel(uint16_t) { return ppu.h_timer & 0xFF; }
uint8_t read_htimeh(uint16_t) { return static_cast<uint8_t>(ppu.h_timer >> 8); }
uint8_t read_vtimel(uint16_t) { return ppu.v_timer & 0xFF; }
uint8_t read_vtimeh(uint16_t) { return static_cast<uint8_t>(ppu.v_timer >> 8); }

// Repeated reads alternate between 1 and 0.
uint8_t read_mdmaen(uint16_t address) {
    const uint8_t result = register_file[address] == 0 ? 1 : 0;
    register_file[address] = result;
    return result;
}
uint8_t read_hdmaen(uint16_t) { return ppu_render.hdma_mask; }

uint8_t read_rdnmi(uint16_t address) {
    const uint8_t result = register_file[address];
    register_file[address] = 0;
    cpu.wait_address = cpu.opcode_start;
    return result;
}

uint8_t read_timeup(uint16_t) {
    uint8_t result = (cpu.irq_sources & (IRQ_SOURCE_H_TIMER | IRQ_SOURCE_V_TIMER)) ? 0x80 : 0;
    if (cpu.cpu_cycles >= static_cast<int32_t>(settings.hblank_start)) result |= 0x40;
    clear_timer_sources();
    return result;
}

uint8_t read_hvbjoy(uint16_t) {
    cpu.wait_address = cpu.opcode_start;
    return hvbjoy_status();
}

// $4200-$421F by address - $4200.
const PortWrite system_port_writes[0x20] = {
    write_nmitimen,  // $4200 NMITIMEN
    store,           // $4201 WRIO
    store,           // $4202 WRMPYA
    write_wrmpyb,    // $4203 WRMPYB
    store,           // $4204 WRDIVL
    store,           // $4205 WRDIVH
    write_wrdivb,    // $4206 WRDIVB
    write_h_timer,   // $4207 HTIMEL
    write_h_timer,   // $4208 HTIMEH
    write_v_timer,   // $4209 VTIMEL
    write_v_timer,   // $420A VTIMEH
    write_mdmaen,    // $420B MDMAEN
    write_hdmaen,    // $420C HDMAEN
    write_memsel,    // $420D MEMSEL
    store,           // $420E
    store,           // $420F
    write_rdnmi,     // $4210 RDNMI
    write_timeup,    // $4211 TIMEUP
    ignore,          // $4212 HVBJOY
    ignore,          // $4213 RDIO
    ignore,          // $4214 RDDIVL
    ignore,          // $4215 RDDIVH
    ignore,          // $4216 RDMPYL
    ignore,          // $4217 RDMPYH
    ignore,          // $4218 JOY1L
    ignore,          // $4219 JOY1H
    ignore,          // $421A JOY2L
    ignore,          // $421B JOY2H
    ignore,          // $421C JOY3L
    ignore,          // $421D JOY3H
    ignore,          // $421E JOY4L
    ignore,          // $421F JOY4H
};

const PortRead system_port_reads[0x20] = {
    read_nmitimen,  // $4200 NMITIMEN
    stored,         // $4201 WRIO
    stored,         // $4202 WRMPYA
    stored,         // $4203 WRMPYB
    stored,         // $4204 WRDIVL
    stored,         // $4205 WRDIVH
    stored,         // $4206 WRDIVB
    read_htimel,    // $4207 HTIMEL
    read_htimeh,    // $4208 HTIMEH
    read_vtimel,    // $4209 VTIMEL
    read_vtimeh,    // $420A VTIMEH
    read_mdmaen,    // $420B MDMAEN
    read_hdmaen,    // $420C HDMAEN
    stored,         // $420D MEMSEL
    stored,         // $420E
    stored,         // $420F
    read_rdnmi,     // $4210 RDNMI
    read_timeup,    // $4211 TIMEUP
    read_hvbjoy,    // $4212 HVBJOY
    stored,         // $4213 RDIO
    stored,         // $4214 RDDIVL
    stored,         // $4215 RDDIVH
    stored,         // $4216 RDMPYL
    stored,         // $4217 RDMPYH
    stored,         // $4218 JOY1L
    stored,         // $4219 JOY1H
    stored,         // $421A JOY2L
    stored,         // $421B JOY2H
    stored,         // $421C JOY3L
    stored,         // $421D JOY3H
    stored,         // $421E JOY4L
    stored,         // $421F JOY4H
};

}  // namespace

void write_cpu_port(uint8_t value, uint16_t address) {
    // The register file is 32 KB; a block mapped elsewhere still lands in it.
    address &= 0x7FFF;
    if (address < 0x4200) {
        cpu.cpu_cycles += 6;
        if (address == 0x4016) write_joypad_strobe(value);
        store(value, address);
    } else if (address < 0x4220) {
        system_port_writes[address - 0x4200](value, address);
    } else if (address >= 0x4300 && address < 0x4380) {
        write_dma_register(value, address);
    } else if (address >= 0x4804 && address < 0x4808) {
        // Without the chip these bytes are plain storage; the bank switch
        // would otherwise remap the upper banks of any cartridge.
        if (settings.has_sdd1) sdd1_set_bank_map(address - 0x4804, value & 7);
        store(value, address);
    } else {
        store(value, address);
    }
}

uint8_t read_cpu_port(uint16_t address) {
    address &= 0x7FFF;
    if (address < 0x4200) {
        cpu.cpu_cycles += 6;
        if (address == 0x4000 || address == 0x4001) return 0x40;
        if (address == 0x4016) return read_joypad_serial(ppu.port1_read_position);
        if (address == 0x4017) return read_joypad_serial(ppu.port2_read_position);
        return stored(address);
    }
    if (address < 0x4220) return system_port_reads[address - 0x4200](address);
    if (address >= 0x4300 && address < 0x4380) return read_dma_register(address);
    return stored(address);
}
