; Joypad reads: every NMI waits for the automatic read to end, stores its
; result ($4218/$4219) at $0010, then strobes the serial port and stores 40 reads of $4016 at $0100 and 40
; reads of $4017 at $0180 (bit 0 of each read). $0002 counts NMIs.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    stz $0002
    lda #$81            ; NMI and automatic joypad read
    sta $4200
    cli
forever:
    wai
    bra forever

nmi:
    rep #$30
    .a16
    .i16
    pha
    phx
    sep #$20
    .a8
    lda $4210
wait_auto_read:
    lda $4212           ; the serial reads wait for the automatic read to end
    and #1
    bne wait_auto_read
    lda $4218
    sta $0010
    lda $4219
    sta $0011
    lda #1
    sta $4016
    stz $4016
    ldx #0
serial1:
    lda $4016
    and #1
    sta $0100,x
    inx
    cpx #40
    bne serial1
    lda #1
    sta $4016
    stz $4016
    ldx #0
serial2:
    lda $4017
    and #1
    sta $0180,x
    inx
    cpx #40
    bne serial2
    inc $0002
    rep #$30
    plx
    pla
    rti
irq:
    rti
.include "header.inc"
