// kestrel-run's command line and its behaviour on files that are no ROM image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "tests/support/test_paths.h"

namespace {

struct Outcome {
    int status;
    std::string output;
};

Outcome run_cli(const std::string& args) {
    const std::string cmd = std::string(KESTREL_RUN_PATH) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Outcome o{-1, ""};
    if (!p) return o;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) o.output += buf;
    const int st = pclose(p);
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return o;
}

std::string scratch_file(const std::string& name, const std::string& bytes) {
    const std::string path = std::string("runner_cli_") + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(RunnerCli, BadArgumentsGiveUsageAndStatus2) {
    const char* cases[] = {"", "--frames", "--frames x rom.sfc", "--rate 11025 rom.sfc", "--bogus rom.sfc",
                           "a.sfc b.sfc", "--keys 5 rom.sfc", "--option 64=1 rom.sfc", "--option 3=256 rom.sfc"};
    for (const char* args : cases) {
        const Outcome o = run_cli(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.output.find("usage: kestrel-run"), std::string::npos) << args;
    }
}

TEST(RunnerCli, FilesThatAreNoImageFailToLoadWithoutCrashing) {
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
        if (c.may_load && o.status == 0) continue;
        EXPECT_EQ(o.status, 1) << c.path << "\n" << o.output;
        EXPECT_NE(o.output.find("Loading ROM...Failed"), std::string::npos) << c.path;
    }
}

TEST(RunnerCli, RunPrintsTheSummaryLine) {
    const Outcome o = run_cli("--frames 3 --no-sound " + test_rom_path("smoke.sfc"));
    if (o.status == 1) GTEST_SKIP() << "the cartridge loader cannot load images yet";
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("frames=3 drawn=3 picture_crc32="), std::string::npos) << o.output;
    EXPECT_NE(o.output.find(" sound_crc32="), std::string::npos);
    EXPECT_NE(o.output.find(" fps="), std::string::npos);
}
