; Sets the FastROM select ($420D = 1) and runs on in bank $80; work RAM
; $0000 counts the frames from NMI.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    stz $0000
    lda #$01
    sta $420D
    jml $800000 + fast_bank
fast_bank:
    lda #$80
    sta $4200
forever:
    wai
    bra forever
nmi:
    pha
    lda $4210
    inc $0000
    pla
    rti
irq:
    rti
.include "header.inc"
