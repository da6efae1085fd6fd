// The program's start-up as a user runs it (SDL's dummy video driver, in a
// scratch working folder): the folders it makes, the texts it prints in
// order, the option-file fallbacks, and surviving a failed initialisation.
// The program is ended with SIGTERM, which it takes as leaving the menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/test_paths.h"

namespace {

struct Outcome {
    bool exited = false;  // ended by itself (after SIGTERM or not)
    int status = -1;
    int signal = 0;
    std::string out;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool is_dir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Runs the program in folder for about `ms` milliseconds, then sends SIGTERM.
Outcome run_program(const std::string& folder, const std::vector<std::string>& args, long address_space_kb = 0,
                    int ms = 1200) {
    Outcome o;
    const std::string out_path = folder + "/stdout.txt";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(120);
        FILE* out = std::freopen(out_path.c_str(), "w", stdout);
        FILE* err = std::freopen((folder + "/stderr.txt").c_str(), "w", stderr);
        if (!out || !err) _exit(121);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (address_space_kb) {
            rlimit limit{static_cast<rlim_t>(address_space_kb) * 1024, static_cast<rlim_t>(address_space_kb) * 1024};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(KESTREL_PATH));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KESTREL_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < end) {
        done = waitpid(pid, &status, WNOHANG) == pid;
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!done) {
        kill(pid, SIGTERM);
        const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < stop) {
            done = waitpid(pid, &status, WNOHANG) == pid;
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!done) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    o.exited = done && WIFEXITED(status);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    o.out = read_file(out_path);
    return o;
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kestrel_startup_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    std::string folder;
};

// Whether every text appears in out, in the order given.
bool in_order(const std::string& out, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& t : texts) {
        at = out.find(t, at);
        if (at == std::string::npos) return false;
        at += t.size();
    }
    return true;
}

}  // namespace

TEST_F(StartUp, FreshFolderMakesItsFoldersAndFallsBackToDefaults) {
    const Outcome o = run_program(folder, {});
    EXPECT_TRUE(o.exited) << "signal " << o.signal;
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(in_order(o.out, {"Loading global menu options\r\n", "Failed to load global options, so using defaults\r\n",
                                 "Loading default rom directory\r\n",
                                 "Failed to default rom dir, so using current dir\r\n"}))
        << o.out;
    for (const char* sub : {"options", "sram", "savestate"}) EXPECT_TRUE(is_dir(folder + "/" + sub)) << sub;
    EXPECT_EQ(o.out.find("Erk!"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Loading Rom..."), std::string::npos) << "no image was named";
}

TEST_F(StartUp, OptionFilesThatExistAreTakenWithoutFallbackTexts) {
    mkdir((folder + "/options").c_str(), 0777);
    mkdir((folder + "/roms").c_str(), 0777);
    write("options/menu.opt", std::string(64, '\1'));
    write("options/romdir.opt", folder + "/roms");
    const Outcome o = run_program(folder, {});
    EXPECT_TRUE(o.exited);
    EXPECT_TRUE(in_order(o.out, {"Loading global menu options\r\n", "Loading default rom directory\r\n"})) << o.out;
    EXPECT_EQ(o.out.find("Failed to load global options"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Failed to default rom dir"), std::string::npos) << o.out;
    // The option file was not rewritten by starting up.
    EXPECT_EQ(read_file(folder + "/options/menu.opt"), std::string(64, '\1'));
}

TEST_F(StartUp, AnArgumentThatNamesNoFileOpensTheMenu) {
    const Outcome o = run_program(folder, {folder + "/no_such_image.sfc"});
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.find("Loading Rom..."), std::string::npos) << o.out;
    // Said before the menu opens, not left to the user to guess.
    EXPECT_NE(o.out.find("No such ROM image: " + folder + "/no_such_image.sfc"), std::string::npos) << o.out;
}

TEST_F(StartUp, HelpPrintsTheUsageAndStartsNothing) {
    const Outcome o = run_program(folder, {"--help"});
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.find("Usage: kestrel [ROM]"), 0u) << o.out;
    EXPECT_EQ(o.out.find("Loading global menu options"), std::string::npos) << o.out;
    EXPECT_FALSE(is_dir(folder + "/options")) << "no folders are made";
}

TEST_F(StartUp, AFailedInitialisationIsReportedAndSurvived) {
    if (std::getenv("KESTREL_EMULATED"))
        GTEST_SKIP() << "under user-mode emulation the address-space limit applies to the emulator itself";
    // Address-space limits between "the libraries cannot be mapped" and "everything
    // fits": somewhere in between the emulator's large buffers cannot be had.
    bool provoked = false;
    for (long kb = 24000; kb <= 48000; kb += 2000) {
        const Outcome o = run_program(folder, {}, kb, 600);
        EXPECT_EQ(o.signal, 0) << kb << " KB: the program must not crash\n" << o.out;
        if (o.out.find("Erk!\n") == std::string::npos) continue;
        provoked = true;
        // Start-up goes on past the failure: the theme is read after the initialisations.
        EXPECT_NE(o.out.find("Loading theme file from:", o.out.find("Erk!\n")), std::string::npos) << kb << "\n"
                                                                                                << o.out;
        EXPECT_TRUE(o.exited) << kb;
    }
    if (!provoked) GTEST_SKIP() << "no address-space limit made an initialisation fail on this machine";
}
