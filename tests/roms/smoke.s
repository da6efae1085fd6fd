; Smoke test: writes $A5 to $7E:0000 and counts frames at $7E:0002 from NMI.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$A5
    sta $000000
    stz $0002
    lda #$80
    sta $4200
forever:
    wai
    bra forever
nmi:
    pha
    lda $4210
    inc $0002
    pla
    rti
irq:
    rti
.include "header.inc"
