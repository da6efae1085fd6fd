; Game-like benchmark ROM: the load of a busy action game's frame.
; - mode 1: BG1 and BG2 at 4 bits per pixel, BG3 at 2, 8x8 tiles from a
;   pseudo-random pattern, maps with flips and all eight palettes;
; - HDMA rewrites the three horizontal scroll offsets on every line; built
;   with COLDATA_HDMA defined (gamelike_coldata_bench), a fourth channel also
;   rewrites the fixed colour on every line, which cuts the drawing into one
;   range per line;
; - 128 sprites of 16x16, 32 of them on the same lines, moved every frame and
;   copied to OAM by DMA in the NMI;
; - colour maths: BG1 and BG2 added to the sub screen (BG3) at half;
; - the 65c816 busy all frame (no idle loop), and, when the sound unit takes
;   the upload, a looping square wave on voice 0.
.p816
.smart -

frame       = $20            ; frame counter, 16 bits
lfsr        = $22            ; pattern generator, 16 bits
sound_ok    = $24            ; 1 when the sound program was taken
work        = $26            ; busy-loop accumulator
oam_buffer  = $0400          ; 512 bytes of sprite entries
oam_high    = $0600          ; 32 bytes of size and x bit 8

.include "cpu_rom.inc"

.segment "CODE"
reset:
    enter_native_mode
    sep #$20
    .a8
    lda #$80
    sta $2100                 ; forced blank while memories are filled
    stz $4200
    jsr upload_sound
    jsr set_up_video
    jsr fill_vram
    jsr fill_palette
    jsr set_up_sprites
    jsr set_up_hdma
    lda #$0F
    sta $2100
    lda #$81
    sta $4200                 ; NMI and joypad reading on
    cli

; The main loop: moves every sprite and keeps the processor busy with
; arithmetic that writes each pass, so no idle-loop skip applies.
main_loop:
    rep #$30
    .a16
    .i16
    ldx #$0000
move_sprite:
    lda oam_buffer,x          ; x low byte and y
    clc
    adc #$0001
    sep #$20
    .a8
    sta oam_buffer,x
    rep #$20
    .a16
    lda work
    eor oam_buffer+2,x
    adc #$0137
    sta work
    inx
    inx
    inx
    inx
    cpx #$0200
    bne move_sprite
    ldy #$0040
busy:
    lda work
    asl
    adc frame
    sta work
    dey
    bne busy
    bra main_loop

nmi:
    rep #$30
    .a16
    .i16
    pha
    phx
    phy
    sep #$20
    .a8
    lda $4210
    ; sprites to OAM
    stz $2102
    stz $2103
    lda #$00
    sta $4370                 ; one register, A to B
    lda #$04
    sta $4371                 ; $2104
    ldx #oam_buffer
    stx $4372
    stz $4374
    ldx #$0220
    stx $4375
    lda #$80
    sta $420B
    ; vertical scroll: BG1 follows the frame, BG2 at half, BG3 at a quarter
    rep #$20
    .a16
    inc frame
    lda frame
    sep #$20
    .a8
    sta $210E
    xba
    sta $210E
    rep #$20
    .a16
    lda frame
    lsr
    sep #$20
    .a8
    sta $2110
    xba
    sta $2110
    rep #$20
    .a16
    lda frame
    lsr
    lsr
    sep #$20
    .a8
    sta $2112
    xba
    sta $2112
    rep #$30
    ply
    plx
    pla
irq:
    rti

; --- set-up -------------------------------------------------------------

set_up_video:
    .a8
    lda #$01
    sta $2105                 ; mode 1, 8x8 tiles
    lda #$10
    sta $2107                 ; BG1 map at word $1000, 32x32
    lda #$14
    sta $2108                 ; BG2 map at word $1400
    lda #$18
    sta $2109                 ; BG3 map at word $1800
    lda #$22
    sta $210B                 ; BG1 and BG2 characters at word $2000
    lda #$04
    sta $210C                 ; BG3 characters at word $4000
    lda #$03
    sta $2101                 ; sprites 8x8 / 16x16, characters at word $6000
    lda #$13
    sta $212C                 ; main screen: BG1, BG2, sprites
    lda #$04
    sta $212D                 ; sub screen: BG3
    lda #$02
    sta $2130                 ; add the sub screen
    lda #$43
    sta $2131                 ; half add on BG1 and BG2
    rts

; Next value of the 16-bit pattern generator in A (16-bit A).
.macro next_pattern
    .a16
    lda lfsr
    lsr
    bcc :+
    eor #$B400
:   sta lfsr
.endmacro

; Video RAM: characters from the pattern generator, maps with flips and
; palettes, BG3 map likewise; one run of words per region.
fill_vram:
    .a8
    lda #$80
    sta $2115                 ; word increments
    rep #$30
    .a16
    .i16
    lda #$ACE1
    sta lfsr
    ldy #$0014                ; half the tiles transparent in rows 4-7
    lda #$2000                ; BG1/BG2 characters: 64 tiles of 16 words
    ldx #$0400
    jsr fill_words
    ldy #$000C
    lda #$4000                ; BG3 characters: 64 tiles of 8 words
    ldx #$0200
    jsr fill_words
    ldy #$0014
    lda #$6000                ; sprite characters: 256 tiles of 16 words
    ldx #$1000
    jsr fill_words
    lda #$1000                ; the three maps, 32x32 entries each
    sta $2116
    ldx #$0C00
fill_map:
    next_pattern
    and #$DC3F                ; flips, palette, tiles 0-63
    sta $2118
    dex
    bne fill_map
    sep #$20
    .a8
    rts

; A = first word address, X = word count, Y = a mask of word-index bits:
; words whose index has all of them set are 0 (transparent rows), the others
; come from the pattern generator.
fill_words:
    .a16
    .i16
    sta $2116
    sty $36
@loop:
    txa
    and $36
    cmp $36
    beq @clear
    next_pattern
    bra @store
@clear:
    lda #$0000
@store:
    sta $2118
    dex
    bne @loop
    rts

fill_palette:
    .a8
    stz $2121
    rep #$20
    .a16
    ldx #$0000
:   txa
    asl
    asl
    asl
    eor #$2A55
    and #$7FFF
    sep #$20
    .a8
    sta $2122
    xba
    sta $2122
    rep #$20
    .a16
    inx
    cpx #$0100
    bne :-
    sep #$20
    .a8
    rts

; Sprites 0-31 in one row (32 on the same lines), the others spread out;
; all large (16x16).
set_up_sprites:
    .a8
    ldx #$0000
:   txa
    sta oam_buffer+2,x        ; tile number: its own index (low byte)
    lda #$30
    sta oam_buffer+3,x        ; priority 3, palette 0
    inx
    inx
    inx
    inx
    cpx #$0200
    bne :-
    ; positions
    rep #$20
    .a16
    ldx #$0000
    ldy #$0000
position:
    cpy #$0020
    bcs spread
    tya
    asl
    asl
    asl
    sep #$20
    .a8
    sta oam_buffer,x          ; x = 8 * index
    lda #100
    sta oam_buffer+1,x
    bra positioned
spread:
    .a16
    tya
    asl
    asl
    asl
    asl
    asl
    adc #$0025
    sep #$20
    .a8
    sta oam_buffer,x          ; x
    tya
    asl
    asl
    asl
    adc #$11
    and #$BF
    sta oam_buffer+1,x        ; y in 0-191
positioned:
    rep #$20
    .a16
    inx
    inx
    inx
    inx
    iny
    cpy #$0080
    bne position
    sep #$20
    .a8
    ldx #$0000
    lda #$AA                  ; every sprite large, x bit 8 clear
:   sta oam_high,x
    inx
    cpx #$0020
    bne :-
    rts

set_up_hdma:
    .a8
    ldx #$0000
:   lda hdma_setup,x
    sta $4300,x
    inx
    cpx #$0040
    bne :-
    .ifdef COLDATA_HDMA
    lda #$0F                  ; channels 0-3
    .else
    lda #$07                  ; channels 0-2
    .endif
    sta $420C
    rts

; Channels 0-3: $4300 mode, $4301 register, $4302-4 table, then 11 unused.
hdma_setup:
    .byte $02, $0D
    .word scroll_table_1
    .byte ^scroll_table_1
    .res 11, 0
    .byte $02, $0F
    .word scroll_table_2
    .byte ^scroll_table_2
    .res 11, 0
    .byte $02, $11
    .word scroll_table_3
    .byte ^scroll_table_3
    .res 11, 0
    .byte $00, $32
    .word colour_table
    .byte ^colour_table
    .res 11, 0

; --- sound --------------------------------------------------------------

; Uploads the sound program through the boot protocol of ports 0-3. Every wait
; gives up after a bounded number of reads, so the ROM also runs without a
; sound unit that answers.
upload_sound:
    .a8
    stz sound_ok
    lda #$AA
    jsr wait_port0
    bcs @done
    lda #$CC                  ; the first block starts with $CC
    sta $34
    ldy #$0000                ; entry index into sound_blocks
@block:
    rep #$20
    .a16
    lda sound_blocks,y        ; destination, or the jump address
    sta $2142
    lda sound_blocks+3,y      ; address of the bytes
    sta $30
    sep #$20
    .a8
    lda sound_blocks+2,y      ; length; 0 ends the list with the jump
    sta $32
    beq @jump
    lda #$01
    sta $2141
    lda $34
    sta $2140
    jsr wait_port0
    bcs @done
    phy
    ldy #$0000
@byte:                        ; data to port 1, index to port 0, wait for the echo
    lda ($30),y
    sta $2141
    tya
    sta $2140
    jsr wait_port0
    bcs @pull
    iny
    tya
    cmp $32
    bne @byte
    inc a                     ; the next command: last index + 2, never 0
    bne :+
    inc a
:   sta $34
    ply
    iny
    iny
    iny
    iny
    iny
    bra @block
@jump:
    stz $2141
    lda $34
    sta $2140
    jsr wait_port0
    bcs @done
    lda #$01
    sta sound_ok
@done:
    rts
@pull:
    ply
    rts

; Waits until port 0 reads A; carry set when it never did.
wait_port0:
    .a8
    phx
    ldx #$2000
:   cmp $2140
    beq @seen
    dex
    bne :-
    plx
    sec
    rts
@seen:
    plx
    clc
    rts

; {destination, length, bytes}; the jump address follows the last block.
sound_blocks:
    .word $0200
    .byte 4
    .word sound_directory
    .word $0300
    .byte 9
    .word sound_sample
    .word $0400
    .byte sound_code_end - sound_code
    .word sound_code
    .word $0400               ; then jump here
    .byte 0
    .word 0

sound_directory:
    .byte $00, $03, $00, $03  ; sample 0 starts and loops at $0300
sound_sample:
    .byte $C3, $77, $77, $77, $77, $99, $99, $99, $99  ; one looping block: a square wave
; Sound program: DSP registers for voice 0, key on, then loop.
sound_code:
    .byte $8F, $6C, $F2, $8F, $20, $F3   ; FLG: unmuted, echo writes off
    .byte $8F, $0C, $F2, $8F, $7F, $F3   ; MVOL L
    .byte $8F, $1C, $F2, $8F, $7F, $F3   ; MVOL R
    .byte $8F, $2C, $F2, $8F, $00, $F3   ; EVOL L
    .byte $8F, $3C, $F2, $8F, $00, $F3   ; EVOL R
    .byte $8F, $5D, $F2, $8F, $02, $F3   ; DIR at $0200
    .byte $8F, $00, $F2, $8F, $7F, $F3   ; V0 VOLL
    .byte $8F, $01, $F2, $8F, $7F, $F3   ; V0 VOLR
    .byte $8F, $02, $F2, $8F, $00, $F3   ; V0 PITCHL
    .byte $8F, $03, $F2, $8F, $10, $F3   ; V0 PITCHH
    .byte $8F, $04, $F2, $8F, $00, $F3   ; V0 SRCN
    .byte $8F, $05, $F2, $8F, $8F, $F3   ; V0 ADSR1: on, fast attack
    .byte $8F, $06, $F2, $8F, $E0, $F3   ; V0 ADSR2: high sustain
    .byte $8F, $3D, $F2, $8F, $00, $F3   ; NON
    .byte $8F, $4D, $F2, $8F, $00, $F3   ; EON
    .byte $8F, $5C, $F2, $8F, $00, $F3   ; KOF
    .byte $8F, $4C, $F2, $8F, $01, $F3   ; KON voice 0
    .byte $2F, $FE                       ; BRA to itself
sound_code_end:

; --- HDMA tables -----------------------------------------------------------

; Two runs of 112 lines, one new scroll word per line.
.macro scroll_table step, bias
    .byte $F0
    .repeat 112, line
    .word ((line * step) / 4 + bias) & $3FF
    .endrepeat
    .byte $F0
    .repeat 112, line
    .word (((112 - line) * step) / 4 + bias) & $3FF
    .endrepeat
    .byte $00
.endmacro

scroll_table_1: scroll_table 3, 0
scroll_table_2: scroll_table 5, 40
scroll_table_3: scroll_table 7, 90

colour_table:
    .byte $F0
    .repeat 112, line
    .byte $20 | (line & $1F)
    .endrepeat
    .byte $F0
    .repeat 112, line
    .byte $80 | (line & $1F)
    .endrepeat
    .byte $00

.include "header.inc"
