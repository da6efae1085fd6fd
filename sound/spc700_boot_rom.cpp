// The sound unit's boot program at $FFC0-$FFFF: the loader through which the
// main processor uploads sound programs over the four ports.
//
// Protocol: after reset the program shows $AA/$BB on ports 0/1 and waits for
// $CC on port 0. Each command carries an address on ports 2/3 and, on port 1,
// 0 for "jump there" or anything else for "a block follows"; the program
// echoes port 0. A block's bytes come on port 1, each announced by its index
// (0, 1, 2, ...) on port 0 and acknowledged by echoing that index. A port-0
// value ahead of the expected index (the last index + 2) is the next command.
#include "sound/spc700.h"

const uint8_t spc700_boot_rom[64] = {
    // FFC0 start:   MOV X,#$EF / MOV SP,X / MOV A,#$00
    0xCD, 0xEF, 0xBD, 0xE8, 0x00,
    // FFC5 clear:   MOV (X),A / DEC X / BNE clear   ($01-$EF cleared)
    0xC6, 0x1D, 0xD0, 0xFC,
    // FFC9          MOV $F4,#$AA / MOV $F5,#$BB
    0x8F, 0xAA, 0xF4, 0x8F, 0xBB, 0xF5,
    // FFCF wait:    CMP $F4,#$CC / BNE wait
    0x78, 0xCC, 0xF4, 0xD0, 0xFB,
    // FFD4 command: MOVW YA,$F6 / MOVW $00,YA (destination)
    0xBA, 0xF6, 0xDA, 0x00,
    // FFD8          MOVW YA,$F4 / MOV $F4,A (echo) / MOV A,Y / MOV X,A / BEQ run
    0xBA, 0xF4, 0xC4, 0xF4, 0xDD, 0x5D, 0xF0, 0x19,
    // FFE0 first:   MOV Y,$F4 / BNE first           (wait for index 0)
    0xEB, 0xF4, 0xD0, 0xFC,
    // FFE4 next:    CMP Y,$F4 / BNE ahead
    0x7E, 0xF4, 0xD0, 0x0D,
    // FFE8          MOV A,$F5 / MOV $F4,Y (echo) / MOV [$00]+Y,A / INC Y / BNE next
    0xE4, 0xF5, 0xCB, 0xF4, 0xD7, 0x00, 0xFC, 0xD0, 0xF3,
    // FFF1          INC $01 / BRA next               (the next 256 bytes)
    0xAB, 0x01, 0x2F, 0xEF,
    // FFF5 ahead:   BPL next (port 0 still behind) / BRA command
    0x10, 0xED, 0x2F, 0xDB,
    // FFF9 run:     JMP [!$0000+X]                   (X = 0)
    0x1F, 0x00, 0x00,
    // FFFC          unused
    0x00, 0x00,
    // FFFE          reset vector
    0xC0, 0xFF,
};
