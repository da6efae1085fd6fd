; The same table of instruction snippets run first by the main processor and
; then by the SA-1; each processor writes, per snippet, its registers, P,
; DB, S and the 16-byte direct-page scratch into a 32-byte record: the main
; processor from BW-RAM $40:1000 on, the SA-1 from $41:1000 on. Both start
; every snippet from the same registers and scratch, with D = 0 and
; S = $01FF (work RAM for the one, I-RAM for the other).
.p816
.smart -

.include "sa1_rom.inc"

out         = $F0       ; 24-bit record pointer
snippet_ptr = $00F4     ; absolute: JMP (abs) reads it in bank 0
case_i      = $F6       ; 16-bit
s_save      = $E0
RECORD_SIZE = 32

.segment "CODE"
reset:
    enter_native_mode
    ldx #$01FF
    txs
    lda #$1000
    sta out
    sep #$20
    .a8
    lda #$40
    sta out+2
    jsr run_cases
    release_sa1 sa1_entry
:   lda $3700
    cmp #DONE
    bne :-
    lda #DONE
    sta f:done_mark
forever:
    bra forever

sa1_entry:
    sa1_native_start
    rep #$30
    .a16
    ldx #$01FF
    txs
    lda #$0000
    tcd
    lda #$1000
    sta out
    sep #$20
    .a8
    lda #$41
    sta out+2
    jsr run_cases
    lda #DONE
    sta a:$0700
sa1_idle:
    bra sa1_idle

; A 8-bit, X 16-bit on entry and exit.
run_cases:
    ldx #0
    stx case_i
next_case:
    ldx #0
:   lda init_scratch,x
    sta $00,x
    inx
    cpx #16
    bne :-
    ldx case_i
    rep #$30
    .a16
    lda snippets,x
    sta a:snippet_ptr
    lda #$0000
    tax
    tay
    rep #$CB            ; N, V, D, Z and C clear; I stays set
    sep #$30
    .a8
    .i8
    jsr call_snippet
    php
    cld
    phb
    rep #$30
    .a16
    .i16
    pha
    phx
    phy
    tsc
    sta s_save
    ldy #0
    pla                 ; Y
    sta [out],y
    iny
    iny
    pla                 ; X
    sta [out],y
    iny
    iny
    pla                 ; A
    sta [out],y
    iny
    iny
    sep #$20
    .a8
    pla                 ; DB
    sta [out],y
    iny
    pla                 ; P
    sta [out],y
    iny
    lda #$00
    pha
    plb
    rep #$20
    .a16
    lda s_save
    sta [out],y
    iny
    iny
    ldx #0
:   lda $00,x
    sta [out],y
    iny
    iny
    inx
    inx
    cpx #16
    bne :-
    lda out
    clc
    adc #RECORD_SIZE
    sta out
    sep #$20
    .a8
    ldx case_i
    inx
    inx
    stx case_i
    cpx #snippets_end - snippets
    beq :+
    jmp next_case
:   rts

call_snippet:
    jmp (snippet_ptr)

; Every snippet starts native with M = 1, X = 1, I = 1, the other flags
; clear and A = X = Y = 0, and returns native.
.a8
.i8
adc_binary_8:
    clc
    lda #$7F
    adc #$01
    sta $00
    lda #$80
    adc #$80
    rts
adc_binary_16:
    rep #$30
    .a16
    .i16
    sec
    lda #$7FFF
    adc #$8000
    sta $00
    adc #$1234
    rts
    .a8
    .i8
sbc_binary_8:
    sec
    lda #$10
    sbc #$20
    sta $00
    clc
    lda #$80
    sbc #$01
    rts
sbc_binary_16:
    rep #$20
    .a16
    sec
    lda #$1000
    sbc #$2001
    sta $00
    lda #$8000
    sbc #$0001
    rts
    .a8
adc_decimal_8:
    sed
    clc
    lda #$58
    adc #$46
    sta $00
    lda #$99
    adc #$01
    rts
adc_decimal_16:
    rep #$20
    .a16
    sed
    sec
    lda #$1999
    adc #$0001
    sta $00
    lda #$9999
    adc #$0001
    rts
    .a8
sbc_decimal_8:
    sed
    sec
    lda #$42
    sbc #$15
    sta $00
    lda #$00
    sbc #$01
    rts
sbc_decimal_16:
    rep #$20
    .a16
    sed
    sec
    lda #$1000
    sbc #$0001
    sta $00
    clc
    lda #$0000
    sbc #$0001
    rts
    .a8
shifts_with_carry:
    sec
    lda #$81
    ror a
    sta $00
    rol a
    rol a
    sta $01
    asl $02
    lsr $03
    rol $04
    ror $05
    rep #$20
    .a16
    sec
    ror $06
    rol a
    lsr $08
    rts
    .a8
bit_tsb_trb:
    lda #$0F
    bit $00
    php
    bit #$F0
    tsb $01
    trb $02
    rep #$20
    .a16
    lda #$00FF
    tsb $04
    trb $06
    bit $08
    sep #$20
    .a8
    pla
    sta $0A
    rts
exchange_b_and_a:
    rep #$20
    .a16
    lda #$1234
    sep #$20
    .a8
    xba
    sta $00
    xba
    rep #$20
    .a16
    xba
    rts
    .a8
widths_and_modes:
    rep #$30
    .i16
    ldx #$1234
    ldy #$5678
    sep #$10            ; the high bytes of X and Y are cleared
    .i8
    rep #$10
    .i16
    stx $00
    sty $02
    ldx #$ABCD
    sec
    xce                 ; emulation mode forces M and X
    clc
    xce
    rep #$30
    .a16
    stx $04
    tsx
    stx $06
    rts
    .a8
    .i8
stack_pushes:
    pea $BEEF
    pei ($04)
    per stack_pushes
    rep #$30
    .a16
    .i16
    pla
    sta $00
    pla
    sta $02
    pla
    sta $08
    rts
    .a8
    .i8
block_move_up:
    rep #$30
    .a16
    .i16
    phb
    lda #$0003
    ldx #move_source
    ldy #$F000
    .byte $54, $40, $00 ; MVN: destination bank $40, source bank $00
    lda $F000
    sta $00
    lda $F002
    sta $02
    plb
    rts
    .a8
    .i8
block_move_down:
    rep #$30
    .a16
    .i16
    phb
    lda #$0002
    ldx #move_source + 4
    ldy #$F104
    .byte $44, $40, $00 ; MVP: destination bank $40, source bank $00
    lda $F102
    sta $00
    lda $F104
    sta $02
    plb
    rts
    .a8
    .i8

nmi:
irq:
    rti

.segment "RODATA"
snippets:
    .word adc_binary_8, adc_binary_16, sbc_binary_8, sbc_binary_16
    .word adc_decimal_8, adc_decimal_16, sbc_decimal_8, sbc_decimal_16
    .word shifts_with_carry, bit_tsb_trb, exchange_b_and_a, widths_and_modes
    .word stack_pushes, block_move_up, block_move_down
snippets_end:

init_scratch:
    .byte $C3, $81, $F0, $A5, $34, $12, $0F, $F0, $00, $80, $55, $AA, $01, $02, $03, $04
move_source:
    .byte $A1, $B2, $C3, $D4, $E5

sa1_header "KESTREL SA1 TWINS    ", $07, nmi, irq, reset
