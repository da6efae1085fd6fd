; DSP-1 in a LoROM cartridge (type 0x03): the data port at $30:8000, the
; status port at $30:C000. Runs a multiply (its parameters as word stores),
; an inverse, a distance, an attitude matrix with an object-to-global
; transform and a read of the $E0 bank's data port; results go to $0200 on.
; $0100 = $A5 when done.
.p816
.smart -

.include "cpu_rom.inc"
.include "dsp_port.inc"

DATA   = $308000
STATUS = $30C000

.segment "CODE"
reset:
    dsp_rom_start STATUS
    ; multiply 0x4000 by 0x4000: parameters as two word stores
    dsp_send DATA, $00
    rep #$20
    .a16
    lda #$4000
    sta DATA
    sta DATA
    sep #$20
    .a8
    dsp_receive DATA, result + $01, 2      ; 00 20
    lda DATA
    sta result + $03        ; $FF: nothing left
    ; inverse of (0x6000, 0)
    dsp_send DATA, $10, $00, $60, $00, $00
    dsp_receive DATA, result + $04, 4      ; 56 55 01 00
    ; distance of (3, 4, 0)
    dsp_send DATA, $28, $03, $00, $04, $00, $00, $00
    dsp_receive DATA, result + $08, 2      ; 04 00
    ; matrix 1: scale 0x7FFF, z-angle 0x4000; then f = 0x4000 to global
    dsp_send DATA, $01, $FF, $7F, $00, $40, $00, $00, $00, $00
    dsp_send DATA, $03, $00, $40, $00, $00, $00, $00
    dsp_receive DATA, result + $0A, 6      ; 00 00 01 E0 00 00
    ; multiply plus one through the $E0 bank
    dsp_send $E00000, $20, $00, $40, $00, $40
    dsp_receive $E01234, result + $10, 2   ; 01 20
    dsp_rom_finish

lorom_header "KESTREL DSP1 LOROM   ", "KDS1", $03, $00, irq, irq, nmi, irq, reset
