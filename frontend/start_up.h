// The emulation core's start-up initialisations, shared by the program and
// anything else that runs the core the same way.
#pragma once

// Memory, then the sound unit (only when memory is there), the voice engine
// and the renderer; each failure prints "Erk!" and the start-up goes on.
void initialise_core();
