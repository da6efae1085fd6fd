; CPU-bound benchmark ROM: a loop of loads, stores, arithmetic, logic and
; branches that writes every pass (so no idle-loop skip applies) and counts
; its passes in a 32-bit word at $0020. One pass is 47 instructions; each
; carry into the high word adds 2.
.p816
.smart -

counter = $20

.include "cpu_rom.inc"

.segment "CODE"
reset:
    enter_native_mode
    sta counter
    sta counter + 2
    sta $10
    sta $12
    sep #$10
    .i8
loop:
    lda $10
    clc
    adc #$0003
    sta $10
    ldx #$08
inner:
    lda table,x
    eor $12
    sta $12
    dex
    bne inner
    inc counter
    bne loop
    inc counter + 2
    bra loop

nmi:
irq:
    rti

table:
    .word $1234, $5678, $9ABC, $DEF0, $0F1E, $2D3C, $4B5A, $6978, $8796

.include "header.inc"
