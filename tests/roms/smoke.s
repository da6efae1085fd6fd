; Smoke test: writes $A5 to $7E:0000 and counts frames at $7E:0002 from NMI.
.p816
.segment "CODE"
reset:
    sei
    clc
    xce
    rep #$30
    .a16
    .i16
    ldx #$1FFF
    txs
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
