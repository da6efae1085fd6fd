; HDMA into the work-RAM port: every NMI points $2181-$2183 at $7E:1000 and
; enables both channels; during the next frame channel 0 (direct table,
; mode 0) and channel 1 (indirect table, mode 0) send their bytes there line
; by line, channel 0 first on a line. The bytes in work RAM show exactly which lines
; transferred: A (line 0, channel 0), x (line 0, channel 1), y (line 2,
; channel 1), B, C, D (lines 5, 6, 7, channel 0, a repeat block).
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    jsr point_port
    stz $4300           ; direct, mode 0
    lda #$80
    sta $4301
    ldx #.loword(direct_table)
    stx $4302
    lda #^direct_table
    sta $4304
    lda #$40            ; indirect, mode 0
    sta $4310
    lda #$80
    sta $4311
    ldx #.loword(indirect_table)
    stx $4312
    lda #^indirect_table
    sta $4314
    lda #^indirect_data
    sta $4317
    lda #$80
    sta $4200
forever:
    wai
    bra forever
point_port:
    stz $2181
    lda #$10
    sta $2182
    stz $2183
    rts
nmi:
    pha
    lda $4210
    jsr point_port
    lda #$03            ; armed from the next frame start on
    sta $420C
    inc $0002
    pla
    rti
irq:
    rti
direct_table:
    .byte $05, 'A'
    .byte $83, 'B', 'C', 'D'
    .byte $00
indirect_table:
    .byte $02
    .word .loword(indirect_data)
    .byte $01
    .word .loword(indirect_data + 1)
    .byte $00
indirect_data:
    .byte 'x', 'y'
.include "header.inc"
