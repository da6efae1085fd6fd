; The SA-1's DMA driven by the SA-1: ROM to I-RAM, ROM to BW-RAM, BW-RAM to
; I-RAM, an overlapping I-RAM move, a length taken modulo 1 KB (nothing
; moves), and the done flag with the SA-1's IRQ. Each case compares the
; destination with the bytes expected there. Pass bytes go to BW-RAM
; $40:0000 + case.
.p816
.smart -

.include "sa1_rom.inc"

pass       = $00        ; SA-1 direct page (I-RAM $0700)
case_index = $02        ; 16-bit
irq_count  = $04
irq_flags  = $05        ; $2301 as the IRQ handler saw it
check      = $08        ; 24-bit pointer to the destination
count      = $0C        ; 16-bit

.segment "CODE"
reset:
    main_releases_sa1 sa1_entry

; dcnt, source (3), destination (3), length (2), check address (3), expected
; bytes (2: in bank 0), check length (2)
.macro dma_case dcnt, source, destination, length, check_at, expected, check_length
    .byte dcnt
    .faraddr source
    .faraddr destination
    .word length
    .faraddr check_at
    .word expected
    .word check_length
.endmacro
CASE_SIZE = 16

sa1_entry:
    sa1_native_start
    ldx #0
clear_iram:
    stz a:$0000,x       ; I-RAM $0000-$03FF
    inx
    cpx #$0400
    bne clear_iram
    ldx #0
    stx case_index
next_case:
    lda cases+0,x
    sta $2230
    lda cases+1,x
    sta $2232
    lda cases+2,x
    sta $2233
    lda cases+3,x
    sta $2234
    lda cases+7,x
    sta $2238
    lda cases+8,x
    sta $2239
    lda cases+4,x
    sta $2235
    lda cases+5,x
    sta $2236           ; starts a transfer into I-RAM
    lda cases+6,x
    sta $2237           ; starts a transfer into BW-RAM
    lda cases+9,x
    sta check
    lda cases+10,x
    sta check+1
    lda cases+11,x
    sta check+2
    rep #$20
    .a16
    lda cases+14,x
    sta count
    lda cases+12,x
    sep #$20
    .a8
    phx
    tax                 ; expected bytes
    ldy #0
    lda #PASSED
    sta pass
compare:
    cpy count
    beq compared
    lda [check],y
    cmp a:$0000,x
    beq :+
    lda #FAILED
    sta pass
:   inx
    iny
    bra compare
compared:
    lda $2301
    and #$20
    bne :+              ; the done flag
    lda #FAILED
    sta pass
:   lda #$20
    sta $220B           ; acknowledge
    jsr record
    plx
    rep #$21
    .a16
    txa
    adc #CASE_SIZE
    tax
    sep #$20
    .a8
    cpx #cases_end - cases
    beq irq_case
    jmp next_case

; The done flag raises the SA-1's IRQ when $220A enables it.
irq_case:
    lda #PASSED
    sta pass
    stz irq_count
    lda #<sa1_irq
    sta $2207
    lda #>sa1_irq
    sta $2208
    lda #$20
    sta $220A
    cli
    lda #$82            ; I-RAM to I-RAM, 16 bytes
    sta $2230
    stz $2232
    lda #$01
    sta $2233
    lda #16
    sta $2238
    stz $2239
    stz $2235
    lda #$03
    sta $2236
    nop                 ; the IRQ is taken at the start of the next slice
    nop
    nop
    nop
    sei
    lda irq_count
    cmp #1
    beq :+
    lda #FAILED
    sta pass
:   lda irq_flags
    and #$20
    bne :+
    lda #FAILED
    sta pass
:   lda $2301
    and #$20
    beq :+              ; the handler acknowledged it
    lda #FAILED
    sta pass
:   jsr record
    lda #DONE
    sta f:done_mark
sa1_idle:
    bra sa1_idle

record:
    record_case
    rts

sa1_irq:
    pha
    lda $2301
    sta irq_flags
    inc irq_count
    lda #$20
    sta $220B
    pla
    rti

nmi:
irq:
    rti

.segment "RODATA"
cases:
    dma_case $80, data, $000100, 16, $000100, data, 16           ; ROM to I-RAM
    dma_case $84, data, $401000, 16, $401000, data, 16           ; ROM to BW-RAM
    dma_case $81, $401000, $000200, 16, $000200, data, 16                  ; BW-RAM to I-RAM
    dma_case $82, $000100, $000104, 16, $000104, data, 16                  ; overlapping move up
    dma_case $82, $000100, $000300, $0400, $000300, zeros, 16              ; 1 KB: nothing moves
cases_end:

data:
    .byte $11, $22, $33, $44, $55, $66, $77, $88, $99, $AA, $BB, $CC, $DD, $EE, $F0, $0F
zeros:
    .res 16, 0

sa1_header "KESTREL SA1 DMA      ", $05, nmi, irq, reset
