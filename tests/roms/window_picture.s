; Window test picture: mode 0, BG1 in 32-pixel blocks of four colours (another
; four in the lower half), and a text written into battery RAM at $70:0000.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$80
    sta $2100               ; forced blank while VRAM and CGRAM are filled
    stz $2105               ; mode 0
    lda #$04
    sta $2107               ; BG1 map at word $0400
    stz $210B               ; BG1 characters at word 0
    stz $210D
    stz $210D
    stz $210E
    stz $210E
    lda #$80
    sta $2115               ; step after the high byte
    ; tiles 1-3: colour 1, 2 and 3 all over (2 bits per pixel, 8 words each)
    ldx #$0008
    stx $2116
    ldy #8
tile1:
    lda #$FF
    sta $2118
    stz $2119
    dey
    bne tile1
    ldy #8
tile2:
    stz $2118
    lda #$FF
    sta $2119
    dey
    bne tile2
    ldy #8
tile3:
    lda #$FF
    sta $2118
    sta $2119
    dey
    bne tile3
    ; map: tile ((column / 4) + (row / 4)) & 3, palette 1 from row 16 down
    ldx #$0400
    stx $2116
    ldx #0
    rep #$20
    .a16
map_fill:
    txa
    and #$001F
    lsr
    lsr
    sta $00
    txa
    lsr
    lsr
    lsr
    lsr
    lsr
    lsr
    lsr
    clc
    adc $00
    and #$0003
    cpx #512
    bcc upper_half
    ora #$0400
upper_half:
    sta $2118
    inx
    cpx #1024
    bne map_fill
    sep #$20
    .a8
    stz $2121
    ldx #0
colours:
    lda palette, x
    sta $2122
    inx
    cpx #16
    bne colours
    lda #$01
    sta $212C               ; BG1 on the main screen
    stz $212D
    stz $2130
    stz $2131
    ldx #0
sram_text:
    lda text, x
    sta $700000, x
    inx
    cpx #16
    bne sram_text
    lda #$0F
    sta $2100
forever:
    bra forever
nmi:
    rti
irq:
    rti
palette:
    .word $3000, $001F, $03E0, $03FF, $0000, $7FE0, $7C1F, $7FFF
text:
    .byte "KESTREL SRAM OK!"

.segment "HEADER"
    .byte "00"                       ; $FFB0 maker code
    .byte "KWIN"                     ; $FFB2 game code
    .res 10, 0                       ; $FFB6
    .byte "KESTREL WINDOW TEST  "    ; $FFC0 title, 21 bytes
    .byte $20                        ; $FFD5 map mode: LoROM
    .byte $02                        ; $FFD6 cartridge type: ROM, RAM and battery
    .byte $05                        ; $FFD7 ROM size: 32 KB
    .byte $01                        ; $FFD8 battery RAM: 2 KB
    .byte $01                        ; $FFD9 region: America
    .byte $00                        ; $FFDA
    .byte $00                        ; $FFDB version
    .word $0000                      ; $FFDC checksum complement
    .word $FFFF                      ; $FFDE checksum
    ; native vectors $FFE0-$FFEF
    .word 0, 0, irq, irq, irq, nmi, 0, irq
    ; emulation vectors $FFF0-$FFFF
    .word 0, 0, irq, irq, irq, nmi, reset, irq
