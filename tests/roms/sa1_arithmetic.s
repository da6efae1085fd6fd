; The SA-1's arithmetic unit driven by the SA-1 itself: one table of
; cases (control byte, A, B, the five result bytes); each result is read
; twice. Control $FF keeps the running sum (no $2250 write). Pass bytes
; go to BW-RAM $40:0000 + case.
.p816
.smart -

.include "sa1_rom.inc"

pass       = $00        ; SA-1 direct page (I-RAM $0700)
rounds     = $01
case_index = $02        ; 16-bit

.segment "CODE"
reset:
    main_releases_sa1 sa1_entry

sa1_entry:
    sa1_native_start
    ldx #0
    stx case_index
next_case:
    lda cases,x
    cmp #$FF
    beq keep_sum
    sta $2250
keep_sum:
    lda cases+1,x
    sta $2251
    lda cases+2,x
    sta $2252
    lda cases+3,x
    sta $2253
    lda cases+4,x
    sta $2254
    lda #PASSED
    sta pass
    lda #2
    sta rounds
compare_round:
    phx
    ldy #0
compare_byte:
    lda $2306,y
    cmp cases+5,x
    beq :+
    lda #FAILED
    sta pass
:   inx
    iny
    cpy #5
    bne compare_byte
    plx
    dec rounds
    bne compare_round
    phx
    record_case
    plx
    rep #$21
    .a16
    txa
    adc #10
    tax
    sep #$20
    .a8
    cpx #cases_end - cases
    bne next_case
    lda #DONE
    sta f:done_mark
sa1_idle:
    bra sa1_idle

nmi:
irq:
    rti

.segment "RODATA"
; control, A, B, result bytes 0-4 ($2306-$230A)
cases:
    .byte $00
    .word $8000, $8000
    .byte $00, $00, $00, $40, $00         ; -32768 * -32768
    .byte $00
    .word $FFFF, $0001
    .byte $FF, $FF, $FF, $FF, $FF         ; -1 * 1
    .byte $00
    .word $8000, $0001
    .byte $00, $80, $FF, $FF, $FF         ; -32768 * 1
    .byte $00
    .word $0003, $FFFE
    .byte $FA, $FF, $FF, $FF, $FF         ; 3 * -2
    .byte $01
    .word $FFF9, $0002
    .byte $FD, $FF, $FF, $FF, $00         ; -7 / 2: quotient -3, remainder -1
    .byte $01
    .word $0007, $0000
    .byte $00, $00, $07, $00, $00         ; 7 / 0
    .byte $01
    .word $FFF9, $0000
    .byte $00, $00, $F9, $FF, $FF         ; -7 / 0
    .byte $01
    .word $FFFF, $FFFF
    .byte $00, $00, $FF, $FF, $00         ; -1 / 65535: the divisor is unsigned
    .byte $02
    .word $7FFF, $7FFF
    .byte $01, $00, $FF, $3F, $00         ; sum of one product
    .byte $FF
    .word $7FFF, $7FFF
    .byte $02, $00, $FE, $7F, $00
    .byte $FF
    .word $7FFF, $7FFF
    .byte $03, $00, $FD, $BF, $00
    .byte $FF
    .word $7FFF, $7FFF
    .byte $04, $00, $FC, $FF, $00
    .byte $FF
    .word $7FFF, $7FFF
    .byte $05, $00, $FB, $3F, $01         ; five products: 0x13FFB0005
    .byte $02
    .word $FFFE, $0003
    .byte $FA, $FF, $FF, $FF, $FF         ; cleared midway, then -6
    .byte $FF
    .word $FFFE, $0003
    .byte $F4, $FF, $FF, $FF, $FF         ; -12
    .byte $00
    .word $0100, $0100
    .byte $00, $00, $01, $00, $00         ; back to multiplying
cases_end:

sa1_header "KESTREL SA1 ARITH    ", $05, nmi, irq, reset
