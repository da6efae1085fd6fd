; DSP-1 in a HiROM cartridge (map mode 0x21, type 0x03): the data port at
; $00:6000, the status port at $00:7000. Runs a polar point, a 2-D rotation
; by a half turn, a vector size and the memory-size query; results go to
; $0200 on. $0100 = $A5 when done.
.p816
.smart -

.include "native_mode.inc"
.include "dsp_port.inc"

DATA   = $006000
STATUS = $007000

.segment "CODE"
reset:
    dsp_rom_start STATUS
    dsp_send DATA, $04, $00, $40, $00, $40
    dsp_receive DATA, result + $01, 4      ; FF 3F 00 00
    dsp_send DATA, $0C, $00, $80, $34, $12, $67, $05
    dsp_receive DATA, result + $05, 4      ; CC ED 99 FA
    dsp_send DATA, $08, $00, $40, $00, $40, $00, $40
    dsp_receive DATA, result + $09, 4      ; 00 00 00 60
    dsp_send DATA, $2F, $00, $00
    dsp_receive DATA, result + $0D, 2      ; 00 01
    dsp_rom_finish

.segment "HEADER"
    .byte "00"                       ; $FFB0 maker code
    .byte "KDS3"                     ; $FFB2 game code
    .res 10, 0                       ; $FFB6
    .byte "KESTREL DSP1 HIROM   "    ; $FFC0 title, 21 bytes
    .byte $21                        ; $FFD5 map mode: HiROM
    .byte $03                        ; $FFD6 cartridge type: ROM+DSP1
    .byte $06                        ; $FFD7 ROM size: 64 KB
    .byte $00                        ; $FFD8 battery RAM: none
    .byte $01                        ; $FFD9 region: America
    .byte $00                        ; $FFDA
    .byte $00                        ; $FFDB version
    .word $0000                      ; $FFDC checksum complement
    .word $FFFF                      ; $FFDE checksum
    .word 0, 0, irq, irq, irq, nmi, 0, irq
    .word 0, 0, irq, irq, irq, nmi, reset, irq
