; Two 8x8 sprites on top of each other at (100, 100): sprite 0 red, sprite 1
; green, same priority. OAM priority rotation starts at sprite 1 ($2102 = 2,
; $2103 = $80), so sprite 1 is in front. The NMI that brings the frame
; counter at $0000 to 3 writes $2103 = $00: rotation off. The V-blank
; reload that follows starts the scan at sprite 0 again; from the frame
; after it on, sprite 0 is in front. Nothing writes OAM after start-up.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    stz $0000
    lda #$80
    sta $2100               ; forced blank while VRAM, CGRAM and OAM are set
    stz $2101               ; 8x8 and 16x16 sprites, characters at word 0
    lda #$80
    sta $2115
    ; tile 1 (word $0010): colour 1 everywhere (plane 0 set)
    ldx #$0010
    stx $2116
    ldx #0
tile:
    lda #$FF
    sta $2118
    stz $2119
    inx
    cpx #8
    bne tile
    ldx #0
tile_rest:
    stz $2118
    stz $2119
    inx
    cpx #8
    bne tile_rest
    ; colours: 0 black, 129 red (palette 0), 145 green (palette 1)
    stz $2121
    stz $2122
    stz $2122
    lda #129
    sta $2121
    lda #$1F
    sta $2122
    stz $2122
    lda #145
    sta $2121
    lda #$E0
    sta $2122
    lda #$03
    sta $2122
    ; OAM: sprites 0 and 1 at (100, 100), the other 126 below the picture
    stz $2102
    stz $2103
    ldx #0
oam_low:
    lda oam_start, x
    sta $2104
    inx
    cpx #8
    bne oam_low
    ldx #0
oam_hidden:
    stz $2104               ; x 0
    lda #$F0
    sta $2104               ; y 240: off the picture
    stz $2104
    stz $2104
    inx
    cpx #126
    bne oam_hidden
    ldx #0
oam_high:
    stz $2104               ; x below 256, small
    inx
    cpx #32
    bne oam_high
    lda #$10
    sta $212C               ; sprites on the main screen
    lda #$02
    sta $2102
    lda #$80
    sta $2103               ; rotation from sprite 1
    lda #$0F
    sta $2100
    lda #$80
    sta $4200
forever:
    wai
    bra forever
nmi:
    pha
    lda $4210
    inc $0000
    lda $0000
    cmp #3
    bne nmi_done
    stz $2103               ; rotation off
nmi_done:
    pla
    rti
irq:
    rti

.segment "RODATA"
oam_start:
    .byte 100, 100, $01, $30    ; sprite 0: tile 1, palette 0, priority 3
    .byte 100, 100, $01, $32    ; sprite 1: tile 1, palette 1, priority 3
.include "header.inc"
