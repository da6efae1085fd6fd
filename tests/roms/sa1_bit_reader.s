; The SA-1's variable-length bit reader driven by the main processor over a
; stream in ROM: fixed widths 16 (written as 0), 4 and 12, each write of
; $2258 moving on; and the automatic form, where each read of $230D moves
; on by the width after returning its byte. One case per width; the words
; expected after each step were worked out from the stream beforehand.
; Pass bytes go to BW-RAM $40:0000 + case.
.p816
.smart -

.include "sa1_rom.inc"

pass       = $00
case_index = $02        ; 16-bit
steps      = $04
width      = $05        ; the case's $2258 value

.segment "CODE"
reset:
    main_native_start
    ldy #0
    sty case_index
    ldx #0
next_case:
    lda cases,x
    sta width
    sta $2258
    lda cases+1,x
    sta steps
    inx
    inx
    lda #<stream        ; points the reader: bit 0 of the stream
    sta $2259
    lda #>stream
    sta $225A
    stz $225B
    lda #PASSED
    sta pass
    bit width
    bmi automatic
fixed:
    jsr check_word
    dec steps
    beq case_done
    lda width
    sta $2258
    bra fixed
automatic:
    jsr check_word      ; its $230D read moves on
    dec steps
    bne automatic
case_done:
    phx
    record_case
    plx
    cpx #cases_end - cases
    bne next_case
    lda #DONE
    sta f:done_mark
forever:
    bra forever

; $230C then $230D against the next expected word at cases + X.
check_word:
    lda $230C
    cmp cases,x
    beq :+
    lda #FAILED
    sta pass
:   lda $230D
    cmp cases+1,x
    beq :+
    lda #FAILED
    sta pass
:   inx
    inx
    rts

nmi:
irq:
    rti

.segment "RODATA"
; width ($2258), steps, the word shown at each step
cases:
    .byte $00, 3
    .word $3412, $7856, $BC9A
    .byte $04, 6
    .word $3412, $6341, $5634, $8563, $7856, $A785
    .byte $0C, 4
    .word $3412, $8563, $9A78, $EBC9
    .byte $85, 5
    .word $3412, $B1A0, $158D, $F0AC, $A785
    .byte $80, 3
    .word $3412, $7856, $BC9A
cases_end:
stream:
    .byte $12, $34, $56, $78, $9A, $BC, $DE, $F0, $0F, $1E, $2D, $3C, $4B, $5A, $69, $78

sa1_header "KESTREL SA1 BITS     ", $05, nmi, irq, reset
