; Raster effects by HDMA: brightness bands ($2100), BG1 switched off and on
; ($212C), the fixed colour added to the backdrop ($2132) and a mid-frame
; horizontal scroll ($210D) over a striped mode 1 background.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$80
    sta $2100               ; forced blank while VRAM and CGRAM are filled
    lda #$01
    sta $2105               ; mode 1
    lda #$04
    sta $2107               ; BG1 map at word $0400
    stz $210B               ; BG1 characters at word 0
    lda #$80
    sta $2115               ; step after the high byte
    ; tile 1: planes 0 and 1 all set on rows 0-3, plane 0 only on rows 4-7
    ldx #$0010
    stx $2116
    ldx #0
tile_rows:
    lda #$FF
    sta $2118
    cpx #4
    bcs plane1_clear
    sta $2119
    bra plane1_done
plane1_clear:
    stz $2119
plane1_done:
    inx
    cpx #8
    bne tile_rows
    ldx #0
tile_rest:
    stz $2118
    stz $2119
    inx
    cpx #8
    bne tile_rest
    ; map: tile 1 in even columns (palette 1 in every fourth), nothing in odd ones
    ldx #$0400
    stx $2116
    ldx #0
map_fill:
    txa
    and #$01
    bne map_blank
    lda #$01
    sta $2118
    txa
    and #$02
    asl
    sta $2119
    bra map_next
map_blank:
    stz $2118
    stz $2119
map_next:
    inx
    cpx #1024
    bne map_fill
    ; colours: 0 dark blue, 1 red, 2 yellow, 3 white, 17 green, 18 cyan
    stz $2121
    ldx #0
colours:
    lda palette, x
    sta $2122
    inx
    cpx #8
    bne colours
    lda #17
    sta $2121
    ldx #0
colours2:
    lda palette2, x
    sta $2122
    inx
    cpx #4
    bne colours2
    lda #$01
    sta $212C               ; BG1 on the main screen
    lda #$20
    sta $2131               ; colour maths on the backdrop: add the fixed colour
    stz $2130
    ; HDMA channels 0-3
    ldx #0
hdma_setup:
    lda hdma_modes, x
    sta $4300, x
    inx
    cpx #$40
    bne hdma_setup
    lda #$0F
    sta $2100
    lda #$0F
    sta $420C
    lda #$80
    sta $4200
forever:
    wai
    bra forever
nmi:
    pha
    lda $4210
    pla
    rti
irq:
    rti

.segment "RODATA"
palette:
    .word $2800, $001F, $03FF, $7FFF
palette2:
    .word $03E0, $7FE0
; $43x0-$43x4 for channels 0-3 (16 bytes per channel, the rest unused)
hdma_modes:
    .byte $00, $00
    .word brightness_table
    .byte $00
    .res 11, 0
    .byte $00, $2C
    .word layers_table
    .byte $00
    .res 11, 0
    .byte $00, $32
    .word fixed_table
    .byte $00
    .res 11, 0
    .byte $02, $0D
    .word scroll_table
    .byte $00
    .res 11, 0
brightness_table:
    .byte 50, $0F, 40, $08, 60, $0C, 1, $0F, 0
layers_table:
    .byte 70, $01, 30, $00, 1, $01, 0
fixed_table:
    .byte 20, $E0, 30, $3F, 30, $9C, 1, $E0, 0
scroll_table:
    .byte 90, $00, $00, 40, $05, $00, 1, $00, $00, 0
.include "header.inc"
