; Switches overscan on in the middle of a frame: the frame counter at $0000
; (bumped by NMI) arms the V-timer IRQ once it reaches 3, and the IRQ at
; line 100 of the next frame writes $2133 = $04. Nothing switches it off.
; The backdrop is green, so every drawn line shows.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    stz $0000
    lda #$80
    sta $2100               ; forced blank while CGRAM is set
    stz $2133
    stz $2121
    lda #$E0
    sta $2122
    lda #$03
    sta $2122               ; colour 0: green
    lda #100
    sta $4209
    stz $420A               ; V timer: line 100
    lda #$0F
    sta $2100
    lda #$80
    sta $4200               ; NMI only
    cli
forever:
    wai
    bra forever
nmi:
    pha
    lda $4210
    inc $0000
    lda $0000
    cmp #3
    bne nmi_done
    lda #$A0
    sta $4200               ; NMI and the V-timer IRQ
nmi_done:
    pla
    rti
irq:
    pha
    lda $4211
    lda #$04
    sta $2133               ; overscan: 239 lines
    lda #$80
    sta $4200               ; the IRQ once only
    pla
    rti
.include "header.inc"
