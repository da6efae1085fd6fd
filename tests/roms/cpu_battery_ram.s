; Battery RAM through the LoROM layout's handler code: byte and word stores
; at $70:0000 and its mirrors, a word store across the end of the 8 KB mask,
; and reads back into work RAM at $0200. V-timer IRQs end WAI and are
; counted at $0110; NMIs at $0112. $0100 = $A5 when the checks have run.
.p816
.smart -

.include "native_mode.inc"

result    = $0200
done      = $0100
irq_count = $0110
nmi_count = $0112

.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$00
    pha
    plb
    lda #$11
    sta $700000
    lda #$22
    sta $700001
    rep #$20
    .a16
    lda #$4433
    sta $700002             ; word store
    lda #$6655
    sta $701FFF             ; word store at the mask's last byte: its high byte wraps to 0
    lda $700010
    sta result + $00        ; untouched battery RAM reads back 0
    sep #$20
    .a8
    lda #$77
    sta $712004             ; a mirror: the 8 KB mask folds the bank and offset
    lda $700000
    sta result + $02        ; $66: overwritten by the wrapped high byte
    lda $700002
    sta result + $03        ; $33
    lda $700004
    sta result + $04        ; $77 through the mirror
    lda $7F0004
    sta result + $05        ; work RAM, not battery RAM

; V-timer IRQ on line 100 ends a WAI once per frame
    rep #$20
    .a16
    stz irq_count
    stz nmi_count
    lda #100
    sta $4209
    sep #$20
    .a8
    lda #$A5
    sta done
    lda #$A0                ; NMI and V-timer IRQ on
    sta $4200
    cli
forever:
    wai
    bra forever

irq:
    rep #$20
    .a16
    pha
    sep #$20
    .a8
    lda $4211               ; acknowledge
    rep #$20
    .a16
    inc irq_count
    pla
    rti

nmi:
    rep #$20
    .a16
    pha
    lda $4210
    inc nmi_count
    pla
    rti

.segment "HEADER"
    .byte "00"                       ; $FFB0 maker code
    .byte "KSRM"                     ; $FFB2 game code
    .res 10, 0                       ; $FFB6
    .byte "KESTREL CPU SRAM TEST"    ; $FFC0 title, 21 bytes
    .byte $20                        ; $FFD5 map mode: LoROM
    .byte $02                        ; $FFD6 cartridge type: ROM, RAM, battery
    .byte $05                        ; $FFD7 ROM size: 32 KB
    .byte $03                        ; $FFD8 battery RAM: 8 KB
    .byte $01                        ; $FFD9 region: America
    .byte $00                        ; $FFDA
    .byte $00                        ; $FFDB version
    .word $0000                      ; $FFDC checksum complement
    .word $FFFF                      ; $FFDE checksum
    .word 0, 0, irq, irq, irq, nmi, 0, irq
    .word 0, 0, irq, irq, irq, nmi, reset, irq
