; CPU-bound benchmark for both processors of an SA-1 cartridge: the main
; processor and the SA-1 run the loop of cpu_bench.s, each counting its
; passes at $0020 of its own direct page (work RAM for the main processor,
; I-RAM for the SA-1).
.p816
.smart -

counter = $20

.include "sa1_rom.inc"

.segment "CODE"
reset:
    main_native_start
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
    .include "cpu_bench_loop.inc"

nmi:
irq:
    rti

sa1_header "KESTREL SA1 BENCH    ", $05, nmi, irq, reset
