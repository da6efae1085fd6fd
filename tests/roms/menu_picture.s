; Menu window test picture: the backdrop colour red 31, green 16, blue 4 over
; the whole screen, no layers, then an idle loop.
.p816
.segment "CODE"
reset:
    sei
    clc
    xce
    sep #$20
    .a8
    lda #$8F
    sta $2100
    stz $2121
    lda #$1F
    sta $2122
    lda #$12
    sta $2122
    stz $212C
    stz $212D
    stz $2130
    stz $2131
    lda #$0F
    sta $2100
forever:
    bra forever
nmi:
    rti
irq:
    rti
.include "header.inc"
