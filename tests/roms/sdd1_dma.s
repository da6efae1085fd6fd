; S-DD1 decompression by DMA: two compressed streams sent to video RAM
; through $2118/$2119 with $4801 set, the second after $4804 = 1 has shown
; megabyte 1 in banks $C0-$CF, then read back through $2139/$213A into
; work RAM:
;   $7E:1000  64 bytes decoded from image offset 0x8000 (video RAM word 0)
;   $7E:1040  64 bytes decoded from image offset 0x108000 (word $0100)
;   $7E:1080  $C0:8000 read by the processor after the remap
;   $7E:1081  $4801 after the first transfer
;   $7E:1082  $A5 when the program got to the end
HEADER_CART_TYPE = $43
HEADER_ROM_SIZE = $0B
.p816
.include "native_mode.inc"
.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$80
    sta $2100               ; forced blank: video RAM is open
    sta $2115               ; step after the high byte
    ldx #$0000
    stx $2116
    jsr send_stream
    lda $4801
    sta $1081
    lda #$01
    sta $4804               ; $C0-$CF now show megabyte 1
    lda $C08000
    sta $1080
    ldx #$0100
    stx $2116
    jsr send_stream
    ; read both blocks back, 32 words each
    ldy #$0000
    ldx #$0000
    jsr read_block
    ldx #$0100
    jsr read_block
    lda #$A5
    sta $1082
forever:
    bra forever

; 64 decompressed bytes from $C0:8000 to $2118/$2119 by channel 0.
send_stream:
    lda #$09                ; fixed source, two registers
    sta $4300
    lda #$18
    sta $4301
    ldx #$8000
    stx $4302
    lda #$C0
    sta $4304
    ldx #$0040
    stx $4305
    lda #$01
    sta $4801
    sta $420B
    rts
; 32 words of video RAM from word X on into $1000 + Y on.
read_block:
    stx $2116
    lda $2139               ; a first pair: the loop's reads then go
    lda $213A               ; from word X on
    ldx #32
read_word:
    lda $2139
    sta $1000, y
    iny
    lda $213A
    sta $1000, y
    iny
    dex
    bne read_word
    rts
nmi:
irq:
    rti

; Two planes, selector 0, all-one bits: starts C5 C5.
.segment "STREAM0"
    .byte $0F
    .res 63, $FF
; One byte per pixel from a mixed stream.
.segment "STREAM1"
    .byte $C6, $5A, $33, $F0, $0F, $81, $7E, $C3, $3C
.include "header.inc"
