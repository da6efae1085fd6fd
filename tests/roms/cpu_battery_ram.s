; Battery RAM through the LoROM layout's handler code: byte and word stores
; at $70:0000 and its mirrors, a word store across the end of the 8 KB mask,
; and reads back into work RAM at $0200. V-timer IRQs end WAI and are
; counted at $0110; NMIs at $0112. $0100 = $A5 when the checks have run.
.p816
.smart -

.include "cpu_rom.inc"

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
    count_nmi nmi_count
    rti

lorom_header "KESTREL CPU SRAM TEST", "KSRM", $02, $03, irq, irq, nmi, irq, reset
