// kestrel-run started as a user would, through the shell: its exit status and
// everything it printed.
#pragma once
#include <string>

struct RunnerOutcome {
    int status;  // exit status, 128 + signal when killed, -1 when it could not start
    std::string output;
};

RunnerOutcome run_runner(const std::string& args);
