; DSP-2 in a LoROM cartridge titled "DUNGEON MASTER": the product 0x09 and
; the mirror 0x06 through $30:8000, the status port at $30:C000; results go
; to $0200 on. $0100 = $A5 when done.
.p816
.smart -

.include "cpu_rom.inc"
.include "dsp_port.inc"

DATA   = $308000
STATUS = $30C000

.segment "CODE"
reset:
    dsp_rom_start STATUS
    lda DATA
    sta result + $01        ; $FF: nothing to deliver
    dsp_send DATA, $09, $FF, $FF, $FF, $FF
    dsp_receive DATA, result + $02, 4      ; 01 00 FE FF
    dsp_send DATA, $06, $02, $12, $34
    dsp_receive DATA, result + $06, 2      ; 43 21
    lda DATA
    sta result + $08        ; $FF
    dsp_rom_finish

lorom_header "DUNGEON MASTER       ", "KDS2", $03, $00, irq, irq, nmi, irq, reset
