; Picture-unit ports driven by the main processor; results go to $7E:0100 on.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8

    ; VRAM: step after the high byte, two words from $1234, then read back.
    lda #$80
    sta $2115
    ldx #$1234
    stx $2116
    lda #$5A
    sta $2118
    lda #$A5
    sta $2119
    lda #$6B
    sta $2118
    lda #$B6
    sta $2119
    ldx #$1234
    stx $2116
    lda $2139               ; fresh word $1234: $5A
    sta $0100
    lda $213A               ; $A5, steps to $1235
    sta $0101
    lda $2139               ; the word behind: $1234 again, $5A
    sta $0102
    lda $213A               ; $A5, steps to $1236
    sta $0103
    lda $213A               ; the word behind: $1235, $B6
    sta $0104

    ; Work-RAM port at $7E:2000.
    stz $2181
    lda #$20
    sta $2182
    stz $2183
    lda #$11
    sta $2180
    lda #$22
    sta $2180
    lda $7E2000
    sta $0105
    lda $7E2001
    sta $0106

    ; Mode 7 product: $0100 * -2 = $FFFE00.
    stz $211B
    lda #$01
    sta $211B
    stz $211C
    lda #$FE
    sta $211C
    lda $2134
    sta $0107
    lda $2135
    sta $0108
    lda $2136
    sta $0109

    ; CGRAM entry 5 written and read back.
    lda #$05
    sta $2121
    lda #$34
    sta $2122
    lda #$12
    sta $2122
    lda #$05
    sta $2121
    lda $213B
    sta $010A
    lda $213B
    sta $010B

    ; OAM word 0 written and read back.
    stz $2102
    stz $2103
    lda #$AB
    sta $2104
    lda #$CD
    sta $2104
    stz $2102
    lda $2138
    sta $010C
    lda $2138
    sta $010D

    ; A sound-processor handshake goes on although sound is off.
wait_sound:
    lda $2140
    cmp #$BB
    bne wait_sound
    lda #$01
    sta $010E

    lda #$A5
    sta $01FF
forever:
    bra forever
nmi:
    rti
irq:
    rti
.include "header.inc"
