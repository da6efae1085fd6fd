; Uploads a sound program through the boot program's port protocol: a data
; block at $0400, the program at $0300, then a jump to $0300. The program
; waits for a request on port 0, answers through ports 1-3 and signals $88.
; Work RAM afterwards: $0000 = $A5 when done; $0001/$0002 the boot program's
; $AA/$BB; $0010-$0013 ports 0-3 as answered.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$30
    .a8
    .i8
    stz $0000
wait_ready:
    lda $2140
    cmp #$AA
    bne wait_ready
    lda $2141
    cmp #$BB
    bne wait_ready
    lda $2140
    sta $0001
    lda $2141
    sta $0002

    ; block 1: two data bytes at $0400, started by $CC
    lda #$01
    sta $2141
    stz $2142
    lda #$04
    sta $2143
    lda #$CC
    sta $2140
:   cmp $2140
    bne :-
    ldx #0
    lda #<data
    sta $20
    lda #>data
    sta $21
    ldy #data_end - data
    jsr send_block

    ; block 2: the program at $0300, started by last index + 2
    lda #$01
    sta $2141
    stz $2142
    lda #$03
    sta $2143
    jsr kick
    lda #<program
    sta $20
    lda #>program
    sta $21
    ldy #program_end - program
    jsr send_block

    ; jump to $0300: port 1 = 0
    stz $2141
    stz $2142
    lda #$03
    sta $2143
    jsr kick

    ; request: operand $21 on port 1, $77 on port 0
    lda #$21
    sta $2141
    lda #$77
    sta $2140
:   lda $2140
    cmp #$88
    bne :-
    lda $2140
    sta $0010
    lda $2141
    sta $0011
    lda $2142
    sta $0012
    lda $2143
    sta $0013
    lda #$A5
    sta $0000
forever:
    bra forever

; Sends Y bytes from ($20) with indices 0, 1, ...; leaves the last index in $22.
send_block:
    sty $23
    ldy #0
:   lda ($20),y
    sta $2141
    tya
    sta $2140
:   cmp $2140
    bne :-
    sta $22
    iny
    cpy $23
    bne :--
    rts

; Port 0 = last index + 2, then waits for the echo.
kick:
    lda $22
    clc
    adc #2
    sta $2140
:   cmp $2140
    bne :-
    rts

nmi:
    rti
irq:
    rti

data:
    .byte $12, $34
data_end:

program:
    .byte $78, $77, $F4        ; $0300 CMP $F4,#$77
    .byte $D0, $FB             ;       BNE $0300
    .byte $E4, $F5             ;       MOV A,$F5
    .byte $FD                  ;       MOV Y,A
    .byte $CF                  ;       MUL YA
    .byte $DA, $F6             ;       MOVW $F6,YA   (ports 2 and 3)
    .byte $E5, $00, $04        ;       MOV A,!$0400
    .byte $60                  ;       CLRC
    .byte $85, $01, $04        ;       ADC A,!$0401
    .byte $C4, $F5             ;       MOV $F5,A     (port 1)
    .byte $8F, $88, $F4        ;       MOV $F4,#$88  (port 0)
    .byte $2F, $FE             ;       BRA *
program_end:
.include "header.inc"
