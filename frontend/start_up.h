// Start-up pieces shared by the program and anything that runs the core the
// same way: the working folders and the core's initialisations.
#pragma once

// home_dir (the working directory, backslashes turned into slashes) and the
// options, sram and savestate folders inside it.
void derive_working_folders();
// The global option record (defaults when its file is missing) and the
// default ROM folder (the working directory when its file is missing or names
// no folder); the current ROM folder starts as the default one.
void load_start_options();
// Memory, then the sound unit (only when memory is there), the voice engine
// and the renderer; each failure prints "Erk!" and the start-up goes on.
void initialise_core();
