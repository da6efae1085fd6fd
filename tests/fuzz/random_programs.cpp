// The random-program runner: ROM images of random bytes behind a valid header
// for every layout and coprocessor, with stores to the picture, DMA, sound
// and chip registers scattered through them, each run headless for a number
// of frames in a child process. A frame that does not finish within the
// watchdog's limit is a hang; a signal or a sanitizer report is a crash.
// Failing images are kept in the findings folder.
// usage: kestrel-random-programs [--seed S] [--count N] [--frames F]
//        [--frame-limit SECONDS] [--jobs J] [--findings DIR] [--scratch DIR]
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "tests/support/cart_images.h"
#include "tools/runner.h"

namespace {

struct Layout {
    const char* name;
    bool hirom;
    uint32_t size;
    uint8_t map_mode;
    uint8_t cartridge_type;
    uint8_t sram_size_code;
    const char* title;
};

const Layout LAYOUTS[] = {
    {"lorom", false, 0x100000, 0x20, 0x02, 3, "RANDOM LOROM"},
    {"hirom", true, 0x100000, 0x21, 0x02, 3, "RANDOM HIROM"},
    {"mode22", false, 0x200000, 0x22, 0x02, 3, "RANDOM MODE 22"},
    {"exhirom", true, 0x500000, 0x25, 0x02, 3, "RANDOM EXHIROM"},
    {"sa1", false, 0x100000, 0x23, 0x35, 5, "RANDOM SA1"},
    {"superfx", false, 0x100000, 0x20, 0x15, 0, "RANDOM SUPERFX"},
    {"dsp1_lorom", false, 0x100000, 0x20, 0x03, 0, "RANDOM DSP1"},
    {"dsp1_hirom", true, 0x100000, 0x21, 0x05, 1, "RANDOM DSP1 HIROM"},
    {"dsp2", false, 0x100000, 0x20, 0x05, 1, "DUNGEON MASTER"},
    {"c4", false, 0x100000, 0x20, 0xF3, 0, "MEGAMAN X2"},
    {"sdd1", false, 0x200000, 0x32, 0x43, 3, "STREET FIGHTER ALPHA2"},
    {"srtc", true, 0x100000, 0x35, 0x55, 3, "RANDOM SRTC"},
};
constexpr int LAYOUT_COUNT = sizeof LAYOUTS / sizeof LAYOUTS[0];

// Register pages that the scattered stores aim at: picture, DMA and HDMA,
// CPU ports, sound ports, SuperFX, SA-1, S-DD1, C4, DSP ports, RAM.
const uint8_t REGISTER_PAGES[] = {0x21, 0x21, 0x42, 0x43, 0x43, 0x30, 0x31, 0x22, 0x23, 0x48, 0x7F, 0x60, 0x80, 0xC0, 0x28, 0x00};

struct Rng {
    uint64_t state;
    uint32_t next() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    uint8_t byte() { return static_cast<uint8_t>(next()); }
};

// One store snippet: LDA #imm (8-bit or 16-bit form), then STA abs or
// STA long, or a DMA start of every channel.
void put_snippet(Bytes& image, uint32_t at, Rng& rng) {
    const uint8_t page = REGISTER_PAGES[rng.next() % sizeof REGISTER_PAGES];
    const uint8_t low = rng.byte();
    std::vector<uint8_t> s;
    switch (rng.next() % 4) {
        case 0: s = {0xA9, rng.byte(), 0x8D, low, page}; break;
        case 1: s = {0xA9, rng.byte(), 0x8F, low, page, static_cast<uint8_t>(rng.next() % 2 ? 0x00 : 0x80)}; break;
        case 2: s = {0xA9, 0xFF, 0x8D, static_cast<uint8_t>(rng.next() % 2 ? 0x0B : 0x0C), 0x42}; break;
        default: s = {0xA2, rng.byte(), 0x8E, low, page}; break;
    }
    for (size_t i = 0; i < s.size() && at + i < image.size(); ++i) image[at + i] = s[i];
}

Bytes random_image(const Layout& layout, Rng& rng) {
    Bytes image(layout.size);
    for (uint8_t& b : image) b = rng.byte();
    for (uint32_t n = layout.size / 64; n > 0; --n) put_snippet(image, rng.next() % layout.size, rng);
    HeaderFields fields = cart_header(layout.size, layout.hirom, layout.map_mode, layout.cartridge_type, layout.title);
    fields.sram_size_code = layout.sram_size_code;
    fields.rom_size_code = layout.size > 0x200000 ? 0x0D : (layout.size > 0x100000 ? 0x0B : 0x0A);
    const uint32_t base = layout.hirom ? 0xFFB0 : 0x7FB0;
    write_header(image, base, fields);
    if (layout.map_mode == 0x25) write_header(image, 0x400000 + base, fields);
    // Vectors into the bank's ROM half; the reset vector at a snippet.
    for (uint32_t v = base + 0x34; v < base + 0x50; v += 2) {
        image[v] = rng.byte();
        image[v + 1] = static_cast<uint8_t>(0x80 | rng.byte());
    }
    const uint32_t reset = static_cast<uint32_t>(image[base + 0x4C] | image[base + 0x4D] << 8);
    put_snippet(image, reset & (layout.hirom ? 0xFFFF : 0x7FFF), rng);
    set_valid_checksum(image, base);
    return image;
}

// The watchdog: re-armed before every frame, so that SIGALRM ends a child
// whose load or frame takes longer than the limit.
unsigned watchdog_seconds = 10;
void arm_watchdog(int) { alarm(watchdog_seconds); }

struct Config {
    uint64_t seed = 1;
    int count = 24;
    int frames = 300;
    int jobs = 1;
    std::string findings = "random_program_findings";
    std::string scratch = "random_program_scratch";
};

const char USAGE[] =
    "usage: kestrel-random-programs [--seed S] [--count N] [--frames F] [--frame-limit SECONDS]\n"
    "                               [--jobs J] [--findings DIR] [--scratch DIR]\n";

bool parse(int argc, char** argv, Config& c) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--findings" || a == "--scratch") {
            (a == "--findings" ? c.findings : c.scratch) = v;
            continue;
        }
        char* end = nullptr;
        const unsigned long long n = std::strtoull(v, &end, 10);
        if (!*v || *end) return false;
        if (a == "--seed") c.seed = n;
        else if (a == "--count") c.count = static_cast<int>(n);
        else if (a == "--frames") c.frames = static_cast<int>(n);
        else if (a == "--frame-limit") watchdog_seconds = static_cast<unsigned>(n ? n : 1);
        else if (a == "--jobs") c.jobs = static_cast<int>(n ? n : 1);
        else return false;
    }
    return true;
}

// The child: output to /dev/null, the image run for the frames asked.
[[noreturn]] void run_child(const std::string& path, int frames, Rng rng) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
    RunnerOptions options;
    options.rom_path = path;
    options.frames = frames;
    options.frame_hook = arm_watchdog;
    for (int k = 0; k < 4; ++k) options.keys.push_back({static_cast<int>(rng.next() % (frames ? frames : 1)), rng.next() & 0xFFF0});
    arm_watchdog(0);
    const RunResult result = run_headless(options);
    alarm(0);
    _exit(result.status == 1 ? 3 : 0);
}

struct Child {
    pid_t pid;
    int index;
    std::string path;
};

}  // namespace

int main(int argc, char** argv) {
    Config c;
    if (!parse(argc, argv, c)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    mkdir(c.scratch.c_str(), 0755);
    int crashes = 0, hangs = 0, refused = 0, runs = 0;
    std::vector<Child> running;
    auto reap = [&](bool block) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, block ? 0 : WNOHANG);
        if (pid <= 0) return false;
        for (size_t k = 0; k < running.size(); ++k) {
            if (running[k].pid != pid) continue;
            const Child child = running[k];
            running.erase(running.begin() + static_cast<long>(k));
            ++runs;
            const bool hang = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
            const bool fine = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 3) ++refused;
            if (fine) {
                std::remove(child.path.c_str());
                return true;
            }
            hang ? ++hangs : ++crashes;
            mkdir(c.findings.c_str(), 0755);
            const std::string kept = c.findings + "/" + child.path.substr(child.path.rfind('/') + 1);
            std::rename(child.path.c_str(), kept.c_str());
            std::printf("%s: %s (status %d), kept as %s\n", hang ? "HANG" : "CRASH", kept.c_str(), status,
                        kept.c_str());
            return true;
        }
        return true;
    };
    for (int i = 0; i < c.count; ++i) {
        while (static_cast<int>(running.size()) >= c.jobs) reap(true);
        const Layout& layout = LAYOUTS[i % LAYOUT_COUNT];
        Rng rng{c.seed * 0x100000001B3ull + static_cast<uint64_t>(i)};
        const std::string path = c.scratch + "/" + std::to_string(c.seed) + "_" + std::to_string(i) + "_" +
                                 layout.name + ".sfc";
        write_file(path, random_image(layout, rng));
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 2;
        }
        if (pid == 0) run_child(path, c.frames, rng);
        running.push_back({pid, i, path});
    }
    while (!running.empty()) reap(true);
    std::printf("random programs: %d images, %d frames each, %d crashes, %d hangs, %d refused by the loader\n", runs,
                c.frames, crashes, hangs, refused);
    return crashes || hangs ? 1 : 0;
}
