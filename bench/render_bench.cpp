// Renderer benchmark: each picture test ROM runs headless with every frame
// drawn and sound off, in a child process of its own so that its peak memory
// is its own; prints frames per second and peak resident memory per ROM.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "tools/rom_listing.h"
#include "tools/runner.h"

namespace {

constexpr double TARGET_FPS = 1000.0;

// Runs one ROM in a child; its frames per second come back through a pipe.
bool bench_rom(const std::string& path, int frames, double& fps, long& peak_kb) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The child must not inherit (and flush again) what is still buffered.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        if (!freopen("/dev/null", "w", stdout)) _exit(2);
        runner_init();
        RunnerOptions options;
        options.rom_path = path;
        options.frames = frames;
        options.sound = false;
        options.draw = true;
        const RunResult r = run_headless(options);
        double value = (r.status == 0 && r.seconds > 0) ? r.frames / r.seconds : 0.0;
        if (r.drawn != frames) value = 0.0;
        const ssize_t written = write(fds[1], &value, sizeof value);
        _exit(written == static_cast<ssize_t>(sizeof value) ? 0 : 1);
    }
    close(fds[1]);
    double value = 0.0;
    const ssize_t got = read(fds[0], &value, sizeof value);
    close(fds[0]);
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid || got != static_cast<ssize_t>(sizeof value)) return false;
    fps = value;
    peak_kb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && value > 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : KESTREL_TESTROMS_DIR;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
    std::vector<std::string> roms;
    for (const char* folder : PICTURE_TEST_FOLDERS)
        for (const std::string& rom : find_rom_images(root + "/" + folder, false))
            if (rom.find("PseudoHiRes") == std::string::npos) roms.push_back(rom);
    std::sort(roms.begin(), roms.end());
    if (roms.empty()) {
        std::printf("no picture test ROMs under %s\n", root.c_str());
        return 1;
    }
    int slow = 0, failed = 0;
    std::printf("%-64s %10s %10s\n", "ROM", "fps", "peak KB");
    for (const std::string& rom : roms) {
        double fps = 0;
        long peak_kb = 0;
        const std::string name = rom.substr(root.size() + 1);
        if (!bench_rom(rom, frames, fps, peak_kb)) {
            std::printf("%-64s %10s\n", name.c_str(), "failed");
            ++failed;
            continue;
        }
        const bool below = fps < TARGET_FPS;
        slow += below;
        std::printf("%-64s %10.0f %10ld%s\n", name.c_str(), fps, peak_kb, below ? "  below target" : "");
    }
    std::printf("%zu ROMs, %d below %.0f fps, %d failed\n", roms.size(), slow, TARGET_FPS, failed);
    return failed ? 1 : 0;
}
