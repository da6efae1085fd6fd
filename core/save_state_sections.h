// The sections of a save state: one per record group, each visited by the
// file of the subsystem whose records it holds.
#pragma once
#include "core/save_state_io.h"

struct StateSection {
    char tag[5];
    bool (*present)();          // the running machine has these records
    void (*visit)(StateIo& io);  // the records in file order
    void (*rebuild)();          // derived data and host pointers after applying
};

extern const StateSection core_state_sections[];
extern const int core_state_section_count;
extern const StateSection picture_state_sections[];
extern const int picture_state_section_count;
extern const StateSection sound_state_sections[];
extern const int sound_state_section_count;
extern const StateSection coproc_state_sections[];
extern const int coproc_state_section_count;
extern const StateSection sa1_state_sections[];
extern const int sa1_state_section_count;

inline bool state_section_always() { return true; }

// A scratch copy for the checking pass, the live record otherwise.
template <class T>
T& state_target(StateIo& io, T& live, T& scratch) {
    if (!io.checking()) return live;
    scratch = live;
    return scratch;
}
