; Save-state window test picture: the backdrop colour is a counter that steps
; on every frame a joypad button is held, and stays while none is; no layers.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$80
    sta $2100
    stz $212C
    stz $212D
    stz $2130
    stz $2131
    rep #$20
    .a16
    lda #$2108              ; a start colour that is not black
    sta $04
    sep #$20
    .a8
    jsr show_counter
    lda #$0F
    sta $2100
    lda #$81                ; NMI and automatic joypad read
    sta $4200
    cli
forever:
    wai
    bra forever

; The counter into colour 0, the backdrop.
show_counter:
    stz $2121
    lda $04
    sta $2122
    lda $05
    sta $2122
    rts

nmi:
    rep #$30
    .a16
    .i16
    pha
    sep #$20
    .a8
    lda $4210
wait_auto_read:
    lda $4212
    and #1
    bne wait_auto_read
    lda $4218
    ora $4219
    beq shown
    rep #$20
    .a16
    inc $04
    sep #$20
    .a8
    jsr show_counter
shown:
    rep #$30
    pla
    rti
irq:
    rti
.include "header.inc"
