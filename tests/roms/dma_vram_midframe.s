; Video RAM rewritten by DMA in the middle of a frame: BG1 shows tile 1
; everywhere; the NMI loads it as solid colour 1 (red) and a V-timer IRQ at
; line 112 loads it as solid colour 2 (blue). The lines drawn before the IRQ
; keep the red tile, the later ones show the blue one.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$80
    sta $2100           ; forced blank while setting up
    stz $2105           ; mode 0
    stz $2107           ; BG1 map at word 0, 32x32
    lda #$01
    sta $210B           ; BG1 characters at word $1000
    lda #$80
    sta $2115
    ldx #$0000
    stx $2116
    ldy #1024
fill_map:
    lda #$01
    sta $2118
    stz $2119
    dey
    bne fill_map
    stz $2121
    ldx #0
palette:
    lda colours,x
    sta $2122
    inx
    cpx #6
    bne palette
    lda #$01
    sta $212C
    jsr load_red
    lda #$0F
    sta $2100
    lda #112
    sta $4209
    stz $420A
    lda #$A0            ; NMI and V-timer IRQ
    sta $4200
    cli
forever:
    wai
    bra forever

; Tile 1 (word $1008) from the 16 bytes at X.
load_tile:
    lda #$80
    sta $2115
    ldy #$1008
    sty $2116
    lda #$01            ; A to B, mode 1: $2118/$2119
    sta $4300
    lda #$18
    sta $4301
    stx $4302
    lda #^red_tile
    sta $4304
    ldy #16
    sty $4305
    lda #$01
    sta $420B
    rts
load_red:
    ldx #.loword(red_tile)
    jmp load_tile

nmi:
    rep #$30
    pha
    phx
    phy
    sep #$20
    lda $4210
    jsr load_red
    rep #$30
    ply
    plx
    pla
    rti
irq:
    rep #$30
    pha
    phx
    phy
    sep #$20
    lda $4211
    ldx #.loword(blue_tile)
    jsr load_tile
    rep #$30
    ply
    plx
    pla
    rti

colours:
    .word $0000, $001F, $7C00
red_tile:
    .byte $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00
blue_tile:
    .byte $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF, $00, $FF
.include "header.inc"
