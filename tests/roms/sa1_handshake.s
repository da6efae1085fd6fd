; The handshakes between the two processors: the release from reset, the
; main processor's IRQ to the SA-1 ending a WAI, the SA-1's IRQ to the main
; processor with its acknowledge, the SA-1's IRQ and NMI vectors replacing
; the main processor's, and a message sent while the SA-1's IRQ is masked
; being delivered once $220A enables it. Mailbox bytes in I-RAM $0700-$0710
; ($3700 for the main processor). Pass bytes go to BW-RAM $40:0000 + case.
.p816
.smart -

.include "sa1_rom.inc"

; main processor work RAM
pass       = $0000
case_index = $0002      ; 16-bit
seen_2300  = $0300
irq_count  = $0302
alt_irq_count = $0304
alt_nmi_count = $0306

; mailbox, as the SA-1 sees it (the main processor adds $3000)
SA1_UP     = $0700      ; $11 once running
SEEN_2301  = $0701      ; $2301 in the SA-1's IRQ handler
WAI_ENDED  = $0702      ; $22 after the IRQ ended the WAI
REQUEST    = $0703      ; the main processor's next request
ANSWER     = $0706
COUNT_HELD = $0707      ; SA-1 IRQs taken while $220A was clear
COUNT_AFTER = $0708
LAST_DONE  = $0709      ; $77 at the end
SA1_IRQS   = $0710

.macro main_wait_for address, value
:   lda address + $3000
    cmp #value
    bne :-
.endmacro

.segment "CODE"
reset:
    main_native_start
    ldx #0
    stx case_index
    stz irq_count
    stz alt_irq_count
    stz alt_nmi_count

; 0: the SA-1 starts from $2203-$2204
    release_sa1 sa1_entry
    main_wait_for SA1_UP, $11
    lda #PASSED
    sta pass
    jsr record

; 1: an IRQ to the SA-1 with message 5 ends its WAI
    lda #$85
    sta $2200
    main_wait_for WAI_ENDED, $22
    lda #PASSED
    sta pass
    lda SEEN_2301 + $3000
    cmp #$85
    jsr expect_equal
    lda SA1_IRQS + $3000
    cmp #1
    jsr expect_equal
    jsr record

; 2: the SA-1's IRQ to the main processor, read in $2300 and acknowledged
    lda #$80
    sta $2201
    cli
    lda #$33
    sta REQUEST + $3000
:   lda irq_count
    beq :-
    sei
    lda #PASSED
    sta pass
    lda seen_2300
    cmp #$83
    jsr expect_equal
    lda $2300
    cmp #$03
    jsr expect_equal
    lda irq_count
    cmp #1
    jsr expect_equal
    jsr record

; 3: $2209 bit 6 hands the main processor the IRQ vector in $220E-$220F
    lda #<alt_irq
    sta $220E
    lda #>alt_irq
    sta $220F
    cli
    lda #$44
    sta REQUEST + $3000
:   lda alt_irq_count
    beq :-
    sei
    lda #PASSED
    sta pass
    lda irq_count
    cmp #1
    jsr expect_equal
    jsr record

; 4: $2209 bit 5 hands it the NMI vector in $220C-$220D
    lda #<alt_nmi
    sta $220C
    lda #>alt_nmi
    sta $220D
    lda #$55
    sta REQUEST + $3000
    main_wait_for ANSWER, $55
    lda #$80
    sta $4200
:   lda alt_nmi_count
    beq :-
    lda #PASSED
    sta pass
    jsr record

; 5: a message while the SA-1 masks its IRQ is only a flag until $220A
    lda #$66
    sta REQUEST + $3000
    main_wait_for ANSWER, $66
    lda #$86
    sta $2200
    main_wait_for LAST_DONE, $77
    lda #PASSED
    sta pass
    lda COUNT_HELD + $3000
    cmp #1
    jsr expect_equal
    lda COUNT_AFTER + $3000
    cmp #2
    jsr expect_equal
    lda SEEN_2301 + $3000
    cmp #$86
    jsr expect_equal
    jsr record

    lda #DONE
    sta f:done_mark
forever:
    bra forever

; Z clear: the case fails.
expect_equal:
    beq :+
    lda #FAILED
    sta pass
:   rts

record:
    record_case
    rts

irq:
    pha
    lda $2300
    sta seen_2300
    lda #$80
    sta $2202
    inc irq_count
    pla
    rti

alt_irq:
    pha
    inc alt_irq_count
    lda #$80
    sta $2202
    pla
    rti

alt_nmi:
    pha
    lda $4210
    stz $4200
    inc alt_nmi_count
    pla
    rti

nmi:
    pha
    lda $4210
    pla
    rti

; The SA-1's side, step by step with the main processor's cases.
sa1_entry:
    sa1_native_start
    stz a:SA1_IRQS
    lda #<sa1_irq
    sta $2207
    lda #>sa1_irq
    sta $2208
    lda #$80
    sta $220A
    lda #$11
    sta a:SA1_UP
    wai                 ; ended by the IRQ, taken once I is clear
    cli
:   lda a:SA1_IRQS
    beq :-
    lda #$22
    sta a:WAI_ENDED

:   lda a:REQUEST
    cmp #$33
    bne :-
    lda #$83
    sta $2209

:   lda a:REQUEST
    cmp #$44
    bne :-
    lda #$C4
    sta $2209

:   lda a:REQUEST
    cmp #$55
    bne :-
    lda #$20
    sta $2209
    lda #$55
    sta a:ANSWER

:   lda a:REQUEST
    cmp #$66
    bne :-
    stz $220A
    lda #$66
    sta a:ANSWER
:   lda $2301
    bpl :-
    nop
    nop
    nop
    lda a:SA1_IRQS
    sta a:COUNT_HELD
    lda #$80
    sta $220A
:   lda a:SA1_IRQS
    cmp #2
    bne :-
    sta a:COUNT_AFTER
    lda #$77
    sta a:LAST_DONE
sa1_idle:
    bra sa1_idle

sa1_irq:
    pha
    lda $2301
    sta a:SEEN_2301
    inc a:SA1_IRQS
    lda #$80
    sta $220B
    pla
    rti

sa1_header "KESTREL SA1 HANDSHAKE", $05, nmi, irq, reset
