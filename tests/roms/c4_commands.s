; A C4 cartridge (title "MEGAMAN X...", type $F3): identification ($89),
; the square of $001234 ($54), a ROM-to-RAM DMA of eight bytes to $6100,
; the $7F5E register and a plain C4 RAM byte, all copied to work RAM
; from $0200. $0100 = $A5 when the program has finished.
.p816
.smart -

.include "cpu_rom.inc"

done   = $0100
result = $0200

.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$00
    pha
    plb

    lda #$89                ; identification
    sta $7F4F
    ldx #$0000
copy_id:
    lda $7F80,x
    sta result + $00,x
    inx
    cpx #$0003
    bne copy_id

    lda #$34                ; x = $001234
    sta $7F80
    lda #$12
    sta $7F81
    stz $7F82
    lda #$54                ; square
    sta $7F4F
    ldx #$0000
copy_square:
    lda $7F83,x
    sta result + $03,x
    inx
    cpx #$0006
    bne copy_square

    lda #<dma_data          ; source: a LoROM address
    sta $7F40
    lda #>dma_data
    sta $7F41
    lda #^dma_data
    sta $7F42
    lda #$08                ; eight bytes
    sta $7F43
    stz $7F44
    stz $7F45               ; to C4 RAM offset $0100
    lda #$01
    sta $7F46
    sta $7F47               ; start
    ldx #$0000
copy_dma:
    lda $6100,x
    sta result + $10,x
    inx
    cpx #$0008
    bne copy_dma

    lda #$AA
    sta $7F5E
    lda $7F5E               ; reads 0
    sta result + $18
    lda #$5C
    sta $6050               ; plain C4 RAM reads back
    lda $6050
    sta result + $19

    lda #$A5
    sta done
forever:
    bra forever

nmi:
irq:
    rti

.segment "RODATA"
dma_data:
    .byte $C4, $11, $22, $33, $44, $55, $66, $77

lorom_header "MEGAMAN X KESTREL C4 ", "KC4T", $F3, $00, irq, irq, nmi, irq, reset
