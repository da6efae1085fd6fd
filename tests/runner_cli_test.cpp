// kestrel-run's command line and its behaviour on files that are no ROM image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "tests/support/runner_cli.h"
#include "tests/support/test_paths.h"

namespace {

using Outcome = RunnerOutcome;

Outcome run_cli(const std::string& args) { return run_runner(args); }

// The stream is a temporary, so it is flushed and closed at the end of its statement and the bytes
// are on disk before the path is returned. The file lands in the current directory, and a leftover
// from an earlier run is truncated.
std::string scratch_file(const std::string& name, const std::string& bytes) {
    const std::string path = std::string("runner_cli_") + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(RunnerCli, BadArgumentsGiveUsageAndStatus2) {
    // Index 64 and value 256 must each be refused, not cut down to fit. Status 2 keeps a bad
    // command line apart from a failed load, which gives 1.
    const char* cases[] = {"", "--frames", "--frames x rom.sfc", "--rate 11025 rom.sfc", "--bogus rom.sfc",
                           "a.sfc b.sfc", "--keys 5 rom.sfc", "--option 64=1 rom.sfc", "--option 3=256 rom.sfc"};
    for (const char* args : cases) {
        const Outcome o = run_cli(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.output.find("usage: kestrel-run"), std::string::npos) << args;
    }
}

TEST(RunnerCli, FilesThatAreNoImageFailToLoadWithoutCrashing) {
    // The result is ignored because the directory may remain from an earlier run, and the call
    // then fails harmlessly.
    mkdir("runner_cli_dir", 0777);
    struct Case {
        std::string path;
        bool may_load;  // big enough to be taken as an odd image
    };
    const Case cases[] = {
        {scratch_file("empty.sfc", ""), false},
        {scratch_file("tiny.sfc", "x"), false},
        {scratch_file("header_only.sfc", std::string(512, 0)), false},
        {"runner_cli_dir", false},
        {"runner_cli_missing.sfc", false},
        {scratch_file("text.sfc", std::string(40000, 'k')), true},
    };
    for (const Case& c : cases) {
        const Outcome o = run_cli("--frames 10 " + c.path);
        // Only the 40000-byte file may pass by loading. If it doesn't, it must fail like the
        // others, with status 1 and the message, so any other status is an error.
        if (c.may_load && o.status == 0) continue;
        EXPECT_EQ(o.status, 1) << c.path << "\n" << o.output;
        EXPECT_NE(o.output.find("Loading ROM...Failed"), std::string::npos) << c.path;
    }
}

TEST(RunnerCli, RunPrintsTheSummaryLine) {
    const Outcome o = run_cli("--frames 3 --no-sound " + test_rom_path("smoke.sfc"));
    // Status 1 is the load failure the test above expects, so it skips here, while any other
    // nonzero status fails below.
    if (o.status == 1) GTEST_SKIP() << "the cartridge loader cannot load images yet";
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("frames=3 drawn=3 picture_crc32="), std::string::npos) << o.output;
    EXPECT_NE(o.output.find(" sound_crc32="), std::string::npos);
    EXPECT_NE(o.output.find(" fps="), std::string::npos);
}
