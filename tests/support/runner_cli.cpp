// kestrel-run through popen, standard error folded into the output.
#include "tests/support/runner_cli.h"
#include <sys/wait.h>
#include <cstdio>

// Starts the runner through the shell, which splits and expands args as typed, and collects its
// output until the pipe closes.
RunnerOutcome run_runner(const std::string& args) {
    const std::string cmd = std::string(KESTREL_RUN_PATH) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    RunnerOutcome o{-1, ""};
    if (!p) return o;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) o.output += buf;
    const int st = pclose(p);
    // Exit code 3 gives 3; death by SIGKILL gives 128 + 9 = 137.
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return o;
}
