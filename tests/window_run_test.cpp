// The program as a user starts it, in a real window under Xvfb: the game's
// picture at columns 32-287 against kestrel-run's, the frames-per-second text,
// the unsaved-RAM indicator, and the battery RAM saved by each saving mode
// after the menu key or a stop request. Skipped only when Xvfb cannot start.
#include "frontend/draw.h"
#include "frontend/frame_output.h"
#include "frontend/platform.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>
#include <lodepng.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Starts a program in a folder with extra environment; output goes to log.
pid_t start_program(const std::vector<std::string>& args, const std::string& folder,
                    const std::vector<std::string>& environment, const std::string& log) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The server and the program end with the test, even when it crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Waits up to ms for the process to end; its exit status, or -1 while it runs.
int wait_for_exit(pid_t pid, int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (Clock::now() > end) return -1;
        pause_ms(20);
    }
}

void stop_program(pid_t pid) {
    if (pid <= 0) return;
    if (wait_for_exit(pid, 0) >= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string read_text(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    std::fclose(f);
    return text;
}

bool tool_present(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A 320x240 region of an X screenshot as 8-bit RGB.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    int r(int x, int y) const { return rgb[(y * width + x) * 3 + 0]; }
    int g(int x, int y) const { return rgb[(y * width + x) * 3 + 1]; }
    int b(int x, int y) const { return rgb[(y * width + x) * 3 + 2]; }
};

uint32_t big32(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint32_t>(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

int mask_shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// The X dump (xwd) of the root window: a big-endian header, the colour map,
// then the pixel rows. The window sits at (0, 0) with no window manager.
bool take_screenshot(const std::string& display, Screenshot& shot) {
    std::string command = "xwd -root -silent -display " + display;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::vector<uint8_t> d;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) d.insert(d.end(), chunk, chunk + n);
    int closed = pclose(pipe);
    if (closed != 0 || d.size() < 100) return false;
    uint32_t header_size = big32(d, 0), width = big32(d, 16), height = big32(d, 20), byte_order = big32(d, 28);
    uint32_t bits = big32(d, 44), line = big32(d, 48), red = big32(d, 56), green = big32(d, 60), blue = big32(d, 64);
    uint32_t colours = big32(d, 76);
    size_t pixels = header_size + colours * 12;
    // Pixels of 32 bits, or packed in 24 (the server's pixmap format decides).
    uint32_t bytes_per_pixel = bits / 8;
    if ((bits != 24 && bits != 32) || width < 320 || height < 240 ||
        d.size() < pixels + static_cast<size_t>(line) * height)
        return false;
    shot.width = 320;
    shot.height = 240;
    shot.rgb.assign(320 * 240 * 3, 0);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t* p = &d[pixels + static_cast<size_t>(y) * line + x * bytes_per_pixel];
            uint32_t v = 0;
            for (uint32_t i = 0; i < bytes_per_pixel; ++i)
                v |= static_cast<uint32_t>(p[i]) << (8 * (byte_order == 0 ? i : bytes_per_pixel - 1 - i));
            uint8_t* o = &shot.rgb[(y * 320 + x) * 3];
            o[0] = static_cast<uint8_t>((v & red) >> mask_shift(red));
            o[1] = static_cast<uint8_t>((v & green) >> mask_shift(green));
            o[2] = static_cast<uint8_t>((v & blue) >> mask_shift(blue));
        }
    return true;
}

// The screen the picture gives: unscaled at columns 32-287 and rows 8-231 of
// a black page, or that page through the full scaler.
std::vector<uint16_t> expected_screen(const std::vector<unsigned char>& reference, uint8_t render_mode) {
    std::vector<uint16_t> page(SCREEN_PIXELS, 0);
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 256; ++x) {
            const unsigned char* p = &reference[(y * 256 + x) * 3];
            page[(8 + y) * SCREEN_WIDTH + 32 + x] = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3));
        }
    if (render_mode != 1) return page;
    std::vector<uint16_t> scaled(SCREEN_PIXELS, 0);
    scale_picture(page.data(), scaled.data(), 224);
    return scaled;
}

// Pixels of the game picture that differ from the expected screen at 5-bit
// precision: columns 32-287 of rows 8-231 unscaled, the whole screen but the
// frames-per-second block scaled.
int picture_mismatches(const Screenshot& shot, const std::vector<uint16_t>& expected, uint8_t render_mode) {
    int wrong = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            bool compared = render_mode == 1 ? (y >= 8 || x >= 64) : (y >= 8 && y < 232 && x >= 32 && x < 288);
            if (!compared) continue;
            uint16_t e = expected[y * SCREEN_WIDTH + x];
            if (shot.r(x, y) >> 3 != (e >> 11) || shot.g(x, y) >> 3 != (e >> 6 & 31) || shot.b(x, y) >> 3 != (e & 31))
                ++wrong;
        }
    return wrong;
}

bool same_rgb565(const Screenshot& shot, int x, int y, uint16_t colour) {
    return shot.r(x, y) >> 3 == colour >> 11 && shot.g(x, y) >> 2 == (colour >> 5 & 63) && shot.b(x, y) >> 3 == (colour & 31);
}

bool indicator_shown(const Screenshot& shot) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (!same_rgb565(shot, INDICATOR_X + c, INDICATOR_Y + r, sram_indicator_icon[r * 16 + c])) return false;
    return true;
}

// The number in the "Fps: %2d" text at the top left, or -1 when none matches.
int shown_fps(const Screenshot& shot) {
    for (int n = 0; n < 100; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "Fps: %2d", n);
        std::vector<uint16_t> page(SCREEN_PIXELS, 0);
        set_clip_rect(0, 0, 319, 239);
        draw_text(0, 0, static_cast<int>(std::strlen(text)), text, 0xFFFF, page.data());
        bool same = true;
        for (int y = 0; y < 8 && same; ++y)
            for (int x = 0; x < 64 && same; ++x) same = same_rgb565(shot, x, y, page[y * SCREEN_WIDTH + x]);
        if (same) return n;
    }
    return -1;
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tool_present("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(tool_present("xwd")) << "xwd (x11-apps) is needed";
        ASSERT_TRUE(tool_present("xdotool")) << "xdotool is needed";
        char pattern[] = "/tmp/kestrel_window_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        start_xvfb();
        if (xvfb <= 0) GTEST_SKIP() << "Xvfb could not start";
    }

    // A display number of its own: one whose lock file names our server, so
    // parallel runs (here and in other checkouts) never share or steal one.
    void start_xvfb() {
        for (int attempt = 0; attempt < 20 && xvfb <= 0; ++attempt) {
            int n = 200 + static_cast<int>((getpid() * 7 + attempt * 131 + time(nullptr)) % 700);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (exists(lock) || exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            std::string candidate = ":" + std::to_string(n);
            pid_t pid = start_program({"Xvfb", candidate, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, "", {},
                                      folder + "/xvfb.log");
            std::string probe = "DISPLAY=" + candidate + " xdotool getmouselocation >/dev/null 2>&1";
            bool ready = false;
            auto end = Clock::now() + std::chrono::seconds(10);
            while (!ready && wait_for_exit(pid, 0) < 0 && Clock::now() < end) {
                pause_ms(50);
                ready = std::atoi(read_text(lock).c_str()) == pid && std::system(probe.c_str()) == 0;
            }
            if (ready && wait_for_exit(pid, 0) < 0) {
                display = candidate;
                xvfb = pid;
            } else {
                stop_program(pid);
            }
        }
    }

    void TearDown() override {
        stop_program(kestrel);
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            if (wait_for_exit(xvfb, 3000) < 0) stop_program(xvfb);
        }
        if (!folder.empty()) {
            std::string command = "rm -rf '" + folder + "'";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }

    void xdotool(const std::string& arguments) {
        std::string command = "DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
    }

    void press(const std::string& key, int hold_ms) {
        xdotool("keydown " + key);
        pause_ms(hold_ms);
        xdotool("keyup " + key);
    }

    // The option record the program finds at start-up.
    void write_options(uint8_t saving_mode, uint8_t sound, uint8_t render_mode, uint8_t delayed_raster_fx) {
        ASSERT_EQ(mkdir((folder + "/game").c_str(), 0777), 0);
        ASSERT_EQ(mkdir((folder + "/game/options").c_str(), 0777), 0);
        uint8_t o[64] = {};
        o[0x00] = 1;
        o[0x01] = 0;  // automatic frame skip
        o[0x02] = sound;
        o[0x03] = 8;
        std::memset(o + 4, 0xFF, 0x20);
        o[0x26] = 1;  // frames per second shown
        o[0x29] = 1;
        o[0x2B] = saving_mode;
        o[0x2D] = 100;
        o[0x2F] = 1;
        o[0x37] = 1;
        o[0x2C] = render_mode;
        o[0x39] = delayed_raster_fx;
        FILE* f = std::fopen((folder + "/game/options/menu.opt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(o, 1, sizeof o, f), sizeof o);
        std::fclose(f);
    }

    std::vector<unsigned char> reference_picture(const std::string& rom, int frames) {
        std::string png = folder + "/reference.png";
        std::string command = std::string("cd '") + folder + "' && '" + KESTREL_RUN_PATH + "' --no-sound --frames " +
                              std::to_string(frames) + " --png '" + png + "' '" + rom + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<unsigned char> rgb;
        unsigned width = 0, height = 0;
        EXPECT_EQ(lodepng::decode(rgb, width, height, png, LCT_RGB, 8), 0u);
        EXPECT_EQ(width, 256u);
        EXPECT_EQ(height, 224u);
        return rgb;
    }

    // Runs the game in the window, checks its screen, leaves it with the menu
    // key and the program through the menu; returns the saved battery RAM.
    std::vector<uint8_t> run_in_window(uint8_t saving_mode, uint8_t sound, bool terminate = false,
                                       uint8_t render_mode = 0, uint8_t delayed_raster_fx = 1) {
        std::string rom = test_rom_path("window_picture.sfc");
        std::vector<unsigned char> reference = reference_picture(rom, 60);
        std::vector<uint16_t> expected = expected_screen(reference, render_mode);
        write_options(saving_mode, sound, render_mode, delayed_raster_fx);
        // A connection to a fresh server now and then fails at once under a
        // heavily loaded machine; the program then ends as it should, and is
        // started again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            kestrel = start_program({KESTREL_PATH, rom}, folder + "/game",
                                    {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}, folder + "/kestrel.log");
            pause_ms(500);
            if (wait_for_exit(kestrel, 0) < 0 ||
                read_text(folder + "/kestrel.log").find("Couldn't open X11 display") == std::string::npos)
                break;
            kestrel = -1;
        }
        if (kestrel <= 0) {
            ADD_FAILURE() << "the program could not open its window\n" << read_text(folder + "/kestrel.log");
            return {};
        }

        Screenshot shot;
        int mismatches = -1;
        auto end = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < end) {
            pause_ms(250);
            if (wait_for_exit(kestrel, 0) >= 0) break;
            if (!take_screenshot(display, shot)) continue;
            mismatches = picture_mismatches(shot, expected, render_mode);
            // The first second's text is not there yet; wait for "Fps: " too.
            if (mismatches == 0 && shown_fps(shot) >= 0) break;
        }
        EXPECT_EQ(mismatches, 0) << "the window on " << display << " does not show kestrel-run's picture\n"
                                 << read_text(folder + "/kestrel.log") << read_text(folder + "/xvfb.log");
        if (shot.rgb.empty()) return {};
        if (mismatches != 0) lodepng::encode("window_run_last.png", shot.rgb, 320, 240, LCT_RGB, 8);
        int fps = shown_fps(shot);
        EXPECT_GE(fps, 45) << "frames per second shown";
        EXPECT_LE(fps, 61) << "frames per second shown";
        std::printf("window shows \"Fps: %d\"\n", fps);
        EXPECT_EQ(indicator_shown(shot), saving_mode == 2) << "unsaved battery-RAM indicator";

        if (terminate) {
            kill(kestrel, SIGTERM);
            EXPECT_EQ(wait_for_exit(kestrel, 15000), 0) << "asked to stop, the program leaves the run and ends";
        } else {
            xdotool("mousemove 160 120");
            press("a", 300);
            pause_ms(1500);
            EXPECT_LT(wait_for_exit(kestrel, 0), 0) << "the menu key should open the menu, not end the program";
            press("Up", 100);
            pause_ms(400);
            press("Control_L", 100);
            if (saving_mode == 0) {
                // Battery RAM written and not saved: the question, answered NO.
                pause_ms(800);
                press("Control_L", 100);
            }
            EXPECT_EQ(wait_for_exit(kestrel, 15000), 0) << "Exit Application ends the program with status 0";
        }

        std::vector<uint8_t> sram;
        FILE* f = std::fopen((folder + "/game/sram/window_picture.srm").c_str(), "rb");
        if (f) {
            uint8_t chunk[4096];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) sram.insert(sram.end(), chunk, chunk + n);
            std::fclose(f);
        }
        return sram;
    }

    std::string folder;
    std::string display;
    pid_t xvfb = -1;
    pid_t kestrel = -1;
};

const char SRAM_TEXT[] = "KESTREL SRAM OK!";

TEST_F(WindowRun, ManualSavingKeepsBatteryRamUnsaved) {
    std::vector<uint8_t> sram = run_in_window(0, 0);
    EXPECT_TRUE(sram.empty()) << "nothing is saved in the manual saving mode";
    EXPECT_TRUE(exists(folder + "/game/options") && exists(folder + "/game/sram") && exists(folder + "/game/savestate"));
}

TEST_F(WindowRun, AutomaticSavingWritesBatteryRamWithSoundOptionOn) {
    std::vector<uint8_t> sram = run_in_window(1, 1);
    ASSERT_GE(sram.size(), 16u);
    EXPECT_EQ(std::memcmp(sram.data(), SRAM_TEXT, 16), 0);
}

TEST_F(WindowRun, IndicatorSavingShowsTheIndicatorAndWritesBatteryRam) {
    std::vector<uint8_t> sram = run_in_window(2, 0);
    ASSERT_GE(sram.size(), 16u);
    EXPECT_EQ(std::memcmp(sram.data(), SRAM_TEXT, 16), 0);
}

TEST_F(WindowRun, StopRequestLeavesTheRunSavingBatteryRam) {
    std::vector<uint8_t> sram = run_in_window(1, 0, true);
    ASSERT_GE(sram.size(), 16u);
    EXPECT_EQ(std::memcmp(sram.data(), SRAM_TEXT, 16), 0);
}

TEST_F(WindowRun, ScaledModeShowsThePictureThroughTheScaler) {
    std::vector<uint8_t> sram = run_in_window(0, 0, false, 1, 1);
    EXPECT_TRUE(sram.empty());
}

TEST_F(WindowRun, UnscaledWithoutDelayedRasterEffectsShowsTheWorkPictureCopy) {
    std::vector<uint8_t> sram = run_in_window(0, 0, false, 0, 0);
    EXPECT_TRUE(sram.empty());
}

}  // namespace
