; General DMA through the processor: ROM data into the work-RAM port
; (mode 0) at $7E:1000, then work RAM back through the port with a B-to-A
; transfer into $00:0400 (mode 0); a fixed-source fill of $7E:1100 (8 bytes
; of the data's first byte); and the channel registers after the transfer
; ($4302-$4306 stored at $0020). $0002 = $A5 when done.
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    ; $2181-$2183 = $01000 (work RAM $7E:1000)
    stz $2181
    lda #$10
    sta $2182
    stz $2183
    stz $4300           ; A to B, incrementing, mode 0
    lda #$80
    sta $4301
    ldx #.loword(data)
    stx $4302
    lda #^data
    sta $4304
    ldx #16
    stx $4305
    lda #$01
    sta $420B
    ldx #0
copy_regs:
    lda $4302,x
    sta $0020,x
    inx
    cpx #5
    bne copy_regs
    ; Back out: $2180 reads from $7E:1000 into $00:0400.
    stz $2181
    lda #$10
    sta $2182
    stz $2183
    lda #$80            ; B to A
    sta $4310
    lda #$80
    sta $4311
    ldx #$0400
    stx $4312
    stz $4314
    ldx #16
    stx $4315
    lda #$02
    sta $420B
    ; Fixed source: 8 copies of the first data byte into $7E:1100.
    stz $2181
    lda #$11
    sta $2182
    stz $2183
    lda #$08
    sta $4320
    lda #$80
    sta $4321
    ldx #.loword(data)
    stx $4322
    lda #^data
    sta $4324
    ldx #8
    stx $4325
    lda #$04
    sta $420B
    lda #$A5
    sta $0002
forever:
    bra forever
nmi:
irq:
    rti
data:
    .byte $11, $22, $33, $44, $55, $66, $77, $88, $99, $AA, $BB, $CC, $DD, $EE, $F0, $0F
.include "header.inc"
