; A SuperFX program that never stops (INC R1 / BRA back / NOP): the main
; processor starts it, then counts frames at $7E:0002 from NMI and keeps
; SFR's low byte at $7E:0004.
.p816
HEADER_CART_TYPE = $13               ; ROM + SuperFX
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    stz $0002
    stz $0004
    lda #$18                         ; SCMR: RON and RAN
    sta $303A
    stz $3034                        ; PBR 0: the program runs from $00:8000 up
    lda #<fx_program
    sta $301E
    lda #>fx_program
    sta $301F                        ; R15's high byte starts the program
    lda #$80
    sta $4200
forever:
    wai
    bra forever
nmi:
    pha
    lda $4210
    inc $0002
    lda $3030
    sta $0004
    pla
    rti
irq:
    rti
fx_program:
    .byte $D1, $05, $FD, $01         ; INC R1; BRA -3; NOP
.include "header.inc"
