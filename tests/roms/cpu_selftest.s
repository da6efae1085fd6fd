; Processor self-test through the real memory map: decimal and binary
; arithmetic, loops, calls across banks, block moves, indirect forms, the
; stack, BRK and COP, emulation mode and NMI-paced waiting. Results go to
; work RAM at $0200-$02FF; $0100 = $A5 once every check has run and
; $0102-$0103 count the NMIs taken afterwards.
.p816
.smart -

result      = $0200
done        = $0100
nmi_count   = $0102
nmi_flag    = $0104
pointer     = $10

.include "cpu_rom.inc"

.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$00
    pha
    plb                     ; DB = 0: $0000-$1FFF is work RAM

; decimal arithmetic, 8 and 16 bits
    sed
    clc
    lda #$38
    adc #$05
    sta result + $00        ; $43
    sec
    lda #$10
    sbc #$01
    sta result + $01        ; $09
    php
    pla
    and #$C3
    sta result + $02        ; flags after SBC: C only = $01
    rep #$20
    .a16
    clc
    lda #$1234
    adc #$8766
    sta result + $03        ; $0000 with carry
    lda #$0000
    rol a
    sta result + $05        ; 1
    sec
    lda #$1000
    sbc #$0001
    sta result + $07        ; $0999
    cld

; binary loop: 1 + 2 + ... + 100
    lda #$0000
    ldx #100
sum_loop:
    stx pointer
    clc
    adc pointer
    dex
    bne sum_loop
    sta result + $10        ; 5050 = $13BA

; calls: JSR three times, JSL into the bank $80 mirror and back
    sep #$20
    .a8
    stz result + $20
    jsr bump
    jsr bump
    jsr bump
    jsl far_routine | $800000
    sta result + $22        ; A comes back from the far routine: $5A

; block move of the ROM table into work RAM bank $7E
    rep #$30
    .a16
    ldx #.loword(table)
    ldy #$0300
    lda #15
    mvn #^table, #$7E       ; ca65 order: source bank, destination bank
    phk
    plb                     ; MVN left DB = $7E; back to bank 0 through PHK/PLB
    sep #$20
    .a8
    lda #$00
    pha
    plb

; indirect forms over the table
    rep #$20
    .a16
    lda #.loword(table)
    sta pointer
    sep #$20
    .a8
    lda #^table
    sta pointer + 2
    ldy #$0003
    lda (pointer),y
    sta result + $30        ; table[3] = $13
    lda [pointer],y
    sta result + $31        ; $13
    ldx #$0000
    lda (pointer,x)
    sta result + $32        ; table[0] = $10
    rep #$20
    .a16
    lda pointer
    clc
    adc #$0004
    sta $20                 ; second pointer at $20 for (dp,X) with X = $10
    sep #$20
    .a8
    ldx #$0010
    lda (pointer,x)
    sta result + $33        ; table[4] = $14

; stack: PEA, PER, PHD/PLD, PEI
    rep #$30
    .a16
    pea $BEEF
    pla
    sta result + $40        ; $BEEF
    per here
here:
    pla
    sta result + $42        ; address of here
    lda #$1357
    tcd
    phd
    lda #$0000
    tcd
    pld
    tdc
    sta result + $44        ; $1357
    lda #$0000
    tcd
    pei (pointer)
    pla
    sta result + $46        ; low word of the table address
    lda #.loword(table)
    sta result + $48

; BRK and COP through the native vectors
    sep #$20
    .a8
    stz marker_seen
    brk $11
    cop $22
    lda marker_seen
    sta result + $50        ; set by the handlers: BRK $B1 | COP $0C = $BD

; emulation mode: a push at S = $0100 leaves S = $00FF
    rep #$30
    .a16
    tsx
    stx result + $60        ; saved S, restored below
    ldx #$0100
    txs
    sep #$30
    .a8
    .i8
    sec
    xce
    lda #$77
    pha
    tsx
    stx result + $62        ; $FF
    clc
    xce
    rep #$30
    .a16
    .i16
    ldx result + $60
    txs

; wait for NMIs with a polling loop that only reads RAM
    sep #$20
    .a8
    lda #$A5
    sta done
    stz nmi_count
    stz nmi_count + 1
    lda #$80
    sta $4200
    cli
forever:
    stz nmi_flag
wait:
    lda nmi_flag
    beq wait
    bra forever

bump:
    inc result + $20
    rts

far_routine:
    lda #$5A
    sta result + $21
    rtl

brk_handler:
    pha
    lda marker_seen
    ora #$B1
    sta marker_seen
    pla
    rti

cop_handler:
    pha
    lda marker_seen
    ora #$0C
    sta marker_seen
    pla
    rti

nmi:
    count_nmi nmi_count
    sep #$20
    .a8
    inc nmi_flag            ; the waiting loop cleared it
    rti

irq:
    rti

marker_seen = $0106

table:
    .byte $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $1A, $1B, $1C, $1D, $1E, $1F

lorom_header "KESTREL CPU SELFTEST ", "KCPU", $00, $00, cop_handler, brk_handler, nmi, irq, reset
