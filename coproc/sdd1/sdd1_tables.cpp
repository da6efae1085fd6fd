// The S-DD1 decoder's tables: the probability-state evolution and the run
// lengths of runs that end with a less probable symbol.
#include "coproc/sdd1/sdd1.h"

const Sdd1Evolution sdd1_evolution_table[33] = {
    {0, 25, 25}, {0, 2, 1},   {0, 3, 1},   {0, 4, 2},   {0, 5, 3},   {1, 6, 4},   {1, 7, 5},
    {1, 8, 6},   {1, 9, 7},   {2, 10, 8},  {2, 11, 9},  {2, 12, 10}, {2, 13, 11}, {3, 14, 12},
    {3, 15, 13}, {3, 16, 14}, {3, 17, 15}, {4, 18, 16}, {4, 19, 17}, {5, 20, 18}, {5, 21, 19},
    {6, 22, 20}, {6, 23, 21}, {7, 24, 22}, {7, 24, 23}, {0, 26, 1},  {1, 27, 2},  {2, 28, 4},
    {3, 29, 8},  {4, 30, 12}, {5, 31, 16}, {6, 32, 18}, {7, 24, 22},
};

namespace {

struct RunTable {
    uint8_t run[128];
    constexpr RunTable() : run() {
        for (int i = 0; i < 128; ++i) {
            int reversed = 0;
            for (int b = 0; b < 7; ++b)
                if (i & (1 << b)) reversed |= 1 << (6 - b);
            run[i] = static_cast<uint8_t>(128 - reversed);
        }
    }
};

constexpr RunTable run_lengths;

}  // namespace

const uint8_t* const sdd1_run_table = run_lengths.run;
