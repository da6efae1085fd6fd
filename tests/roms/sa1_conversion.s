; Character conversion by the main processor: conversion 2 through the
; $2240-$224F rows into I-RAM (two characters), then conversion 1 at 2, 4
; and 8 bits per pixel: a bitmap two characters wide in BW-RAM bank $41
; goes through DMA channel 0 to video RAM, is read back through
; $2139/$213A and compared with the planar characters worked out
; beforehand. Pass bytes go to BW-RAM $40:0000 + case.
.p816
.smart -

.include "sa1_rom.inc"

pass       = $00
case_index = $02        ; 16-bit
check      = $04        ; 24-bit pointer to the bytes to check
count      = $08        ; 16-bit
expected   = $0A        ; 16-bit pointer in bank 0
depth_case = $0C        ; 16-bit offset into depth_cases
readback   = $0400      ; video RAM read back into work RAM

.segment "CODE"
reset:
    main_native_start
    ldx #0
    stx case_index

; Conversion 2: sixteen pixels per write pair, every fourth $224F converts.
    lda #$A0
    sta $2230
    stz $2231
    stz $2235
    lda #$04
    sta $2236           ; destination I-RAM $0400 ($3400 here)
    ldx #0
row_pair:
    ldy #0
row_byte:
    lda rows_pixels,x
    sta $2240,y
    inx
    iny
    cpy #16
    bne row_byte
    cpx #128
    bne row_pair
    ldx #64
    stx count
    ldx #$3400
    ldy #rows_expected
    jsr check_bank0
    ldx #$3440
    ldy #rows_expected + 64
    jsr check_bank0

; Conversion 1, one depth per pass.
    ldx #0
    stx depth_case
next_depth:
    ldx depth_case
    lda depth_cases,x   ; $2231: depth, two characters wide
    sta $2231
    rep #$20
    .a16
    lda depth_cases+1,x
    sta expected        ; the bitmap first
    lda depth_cases+3,x
    sta count
    sep #$20
    .a8
    ldy #0
copy_bitmap:
    lda (expected),y
    tyx
    sta f:$410000,x
    iny
    cpy count
    bne copy_bitmap
    lda #$B0            ; arm conversion 1
    sta $2230
    sta $2236
    lda #$80
    sta $2115
    stz $2116
    stz $2117
    lda #$01
    sta $4300
    lda #$18
    sta $4301
    stz $4302
    stz $4303
    lda #$41
    sta $4304
    lda count
    sta $4305
    stz $4306
    lda #$01
    sta $420B
    lda #$80
    sta $2231           ; conversion 1 ends
    stz $2116
    stz $2117
    lda $2139           ; the port gives the first word twice after the address
    lda $213A
    ldx #0
read_vram:
    lda $2139
    sta readback,x
    inx
    lda $213A
    sta readback,x
    inx
    cpx count
    bne read_vram
    ldx depth_case
    ldy depth_cases+5,x
    ldx #readback
    jsr check_bank0
    rep #$21
    .a16
    lda depth_case
    adc #7
    sta depth_case
    sep #$20
    .a8
    cmp #depth_cases_end - depth_cases
    beq :+
    jmp next_depth
:

    lda #DONE
    sta f:done_mark
forever:
    bra forever

; Compares count bytes at bank 0 address X with the expected bytes at Y
; and records the case.
check_bank0:
    stx check
    stz check+2
    sty expected
    ldy #0
    lda #PASSED
    sta pass
compare:
    lda [check],y
    cmp (expected),y
    beq :+
    lda #FAILED
    sta pass
:   iny
    cpy count
    bne compare
    record_case
    rts

nmi:
irq:
    rti

.segment "RODATA"
; $2231, bitmap, bytes, characters
depth_cases:
    .byte $06
    .word bitmap_2, 32, characters_2
    .byte $05
    .word bitmap_4, 64, characters_4
    .byte $04
    .word bitmap_8, 128, characters_8
depth_cases_end:

; The planar characters below were worked out from the pixels beforehand:
; bit b of pixel x of line y is bit 7 - x of byte (b >> 1) * 16 + 2y + (b & 1).
rows_pixels:
    .byte $07, $24, $41, $5E, $7B, $98, $B5, $D2, $EF, $0C, $29, $46, $63, $80, $9D, $BA
    .byte $D7, $F4, $11, $2E, $4B, $68, $85, $A2, $BF, $DC, $F9, $16, $33, $50, $6D, $8A
    .byte $A7, $C4, $E1, $FE, $1B, $38, $55, $72, $8F, $AC, $C9, $E6, $03, $20, $3D, $5A
    .byte $77, $94, $B1, $CE, $EB, $08, $25, $42, $5F, $7C, $99, $B6, $D3, $F0, $0D, $2A
    .byte $47, $64, $81, $9E, $BB, $D8, $F5, $12, $2F, $4C, $69, $86, $A3, $C0, $DD, $FA
    .byte $17, $34, $51, $6E, $8B, $A8, $C5, $E2, $FF, $1C, $39, $56, $73, $90, $AD, $CA
    .byte $E7, $04, $21, $3E, $5B, $78, $95, $B2, $CF, $EC, $09, $26, $43, $60, $7D, $9A
    .byte $B7, $D4, $F1, $0E, $2B, $48, $65, $82, $9F, $BC, $D9, $F6, $13, $30, $4D, $6A
rows_expected:
    .byte $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99
    .byte $D2, $1C, $D2, $E3, $D2, $1C, $D2, $E3, $D2, $1C, $D2, $E3, $D2, $1C, $D2, $E3
    .byte $1F, $4A, $03, $A9, $E0, $55, $FC, $AA, $1F, $B5, $03, $56, $E0, $AA, $FC, $55
    .byte $39, $07, $98, $87, $CC, $C3, $66, $E1, $73, $F0, $31, $F0, $99, $78, $CC, $3C
    .byte $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99, $AA, $99
    .byte $D2, $1C, $D2, $E3, $D2, $1C, $D2, $E3, $D2, $1C, $D2, $E3, $D2, $1C, $D2, $E3
    .byte $1F, $4A, $03, $A9, $E0, $55, $FC, $AA, $1F, $B5, $03, $56, $E0, $AA, $FC, $55
    .byte $C6, $3E, $67, $1F, $33, $0F, $99, $87, $8C, $83, $CE, $C1, $66, $E1, $33, $F0
bitmap_2:
    .byte $1D, $66, $AF, $F8, $41, $8A, $D3, $1C, $65, $AE, $F7, $40, $89, $D2, $1B, $64
    .byte $AD, $F6, $3F, $88, $D1, $1A, $63, $AC, $F5, $3E, $87, $D0, $19, $62, $AB, $F4
characters_2:
    .byte $E5, $4A, $90, $0D, $D4, $2F, $83, $59, $C7, $7B, $B2, $1C, $F6, $3E, $A1, $4A
    .byte $C3, $F7, $B6, $94, $F1, $B0, $A5, $C2, $E0, $E5, $94, $A7, $C3, $91, $87, $F3
bitmap_4:
    .byte $1D, $66, $AF, $F8, $41, $8A, $D3, $1C, $65, $AE, $F7, $40, $89, $D2, $1B, $64
    .byte $AD, $F6, $3F, $88, $D1, $1A, $63, $AC, $F5, $3E, $87, $D0, $19, $62, $AB, $F4
    .byte $3D, $86, $CF, $18, $61, $AA, $F3, $3C, $85, $CE, $17, $60, $A9, $F2, $3B, $84
    .byte $CD, $16, $5F, $A8, $F1, $3A, $83, $CC, $15, $5E, $A7, $F0, $39, $82, $CB, $14
characters_4:
    .byte $C9, $3D, $8C, $7C, $9C, $7C, $D9, $78, $C9, $68, $8C, $29, $9C, $29, $D9, $2D
    .byte $B9, $8F, $ED, $34, $B8, $DB, $E9, $65, $AC, $9E, $B9, $70, $EC, $CB, $B9, $25
    .byte $8D, $28, $9C, $29, $D8, $2D, $C9, $3D, $8D, $7D, $9C, $7C, $D8, $78, $C9, $68
    .byte $46, $36, $13, $D8, $46, $63, $13, $8D, $46, $36, $12, $D9, $43, $67, $06, $9C
bitmap_8:
    .byte $1D, $66, $AF, $F8, $41, $8A, $D3, $1C, $65, $AE, $F7, $40, $89, $D2, $1B, $64
    .byte $AD, $F6, $3F, $88, $D1, $1A, $63, $AC, $F5, $3E, $87, $D0, $19, $62, $AB, $F4
    .byte $3D, $86, $CF, $18, $61, $AA, $F3, $3C, $85, $CE, $17, $60, $A9, $F2, $3B, $84
    .byte $CD, $16, $5F, $A8, $F1, $3A, $83, $CC, $15, $5E, $A7, $F0, $39, $82, $CB, $14
    .byte $5D, $A6, $EF, $38, $81, $CA, $13, $5C, $A5, $EE, $37, $80, $C9, $12, $5B, $A4
    .byte $ED, $36, $7F, $C8, $11, $5A, $A3, $EC, $35, $7E, $C7, $10, $59, $A2, $EB, $34
    .byte $7D, $C6, $0F, $58, $A1, $EA, $33, $7C, $C5, $0E, $57, $A0, $E9, $32, $7B, $C4
    .byte $0D, $56, $9F, $E8, $31, $7A, $C3, $0C, $55, $9E, $E7, $30, $79, $C2, $0B, $54
characters_8:
    .byte $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66
    .byte $E1, $B5, $E1, $B5, $E1, $B5, $E1, $B5, $E1, $B5, $E1, $B5, $E1, $B5, $E1, $B5
    .byte $93, $70, $6C, $E3, $93, $8F, $6C, $1C, $93, $70, $6C, $E3, $93, $8F, $6C, $1C
    .byte $5A, $36, $4A, $D9, $2A, $66, $A9, $9B, $A5, $6C, $B5, $93, $D5, $4C, $56, $32
    .byte $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66, $AA, $66
    .byte $E1, $4A, $E1, $4A, $E1, $4A, $E1, $4A, $E1, $4A, $E1, $4A, $E1, $4A, $E1, $4A
    .byte $26, $E1, $D9, $C7, $26, $1E, $D9, $38, $26, $E1, $D9, $C7, $26, $1E, $D9, $38
    .byte $B5, $6C, $95, $B3, $54, $CD, $52, $36, $4A, $D9, $6A, $26, $AB, $99, $AD, $64

sa1_header "KESTREL SA1 CONVERT  ", $05, nmi, irq, reset
