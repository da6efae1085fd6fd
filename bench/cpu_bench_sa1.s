; CPU-bound benchmark for both processors of an SA-1 cartridge: the main
; processor and the SA-1 run the same loop as cpu_bench.s, each counting its
; passes in a 32-bit word at $0020 of its own direct page (work RAM for the
; main processor, I-RAM for the SA-1). One pass is 47 instructions; each
; carry into the high word adds 2.
.p816
.smart -

counter = $20

.include "sa1_rom.inc"

.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    release_sa1 sa1_entry
    rep #$20
    .a16
    bra start

sa1_entry:
    clc
    xce
    rep #$30
    lda #$0000
    tcd
start:
    lda #$0000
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

sa1_header "KESTREL SA1 BENCH    ", $05, nmi, irq, reset
