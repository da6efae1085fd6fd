; CPU-bound benchmark ROM: the main processor runs the loop of
; cpu_bench_loop.inc, counting its passes at $0020.
.p816
.smart -

counter = $20

.include "cpu_rom.inc"

.segment "CODE"
reset:
    enter_native_mode
    .include "cpu_bench_loop.inc"

nmi:
irq:
    rti

.include "header.inc"
