// The program in a real X window (its own Xvfb): keys sent with xdotool, the
// window read back with xwd, the files checked on disk. Start with no image,
// switch an option, save the global settings, choose a ROM in the browser,
// see its picture, back to the menu, save a screenshot, exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <lodepng.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "frontend/draw.h"
#include "frontend/options.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using Clock = std::chrono::steady_clock;

bool have_program(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

// Xvfb on a free display; stopped on destruction. Other tests may start
// servers at the same time, so the search starts at a number of this process
// and a server counts only while it is still alive.
class XServer {
public:
    XServer() {
        const int first = 100 + (int)(getpid() % 300);
        for (int n = first; n < first + 100; n++) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
            display_ = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
                       (char*)nullptr);
                _exit(127);
            }
            for (int i = 0; i < 100; i++) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;  // lost the display to another server
                    break;
                }
                if (access(socket.c_str(), F_OK) == 0) {
                    pause_ms(200);
                    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                        pid_ = -1;
                        break;
                    }
                    setenv("DISPLAY", display_.c_str(), 1);
                    return;
                }
                pause_ms(50);
            }
            stop();
        }
    }
    ~XServer() { stop(); }
    bool running() const { return pid_ > 0; }

private:
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    std::string display_;
    pid_t pid_ = -1;
};

// The program, started in a working folder, and its window.
class Program {
public:
    explicit Program(const std::string& folder) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            freopen("program.log", "w", stdout);
            execl(KESTREL_PATH, "kestrel", (char*)nullptr);
            _exit(127);
        }
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool find_window() {
        for (int i = 0; i < 100 && window_.empty(); i++) {
            std::string ids = output_of("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null");
            if (!ids.empty()) window_ = ids.substr(0, ids.find('\n'));
            if (window_.empty()) pause_ms(100);
        }
        if (window_.empty()) return false;
        output_of("xdotool mousemove --window " + window_ + " 100 100 windowfocus " + window_);
        return true;
    }
    // A key held for several menu polls (60 a second), even on a busy machine,
    // but well short of the auto-repeat's 32 polls; then released as long.
    void key(const char* name, int times = 1) {
        for (int i = 0; i < times; i++) {
            output_of(std::string("xdotool keydown ") + name);
            pause_ms(150);
            output_of(std::string("xdotool keyup ") + name);
            pause_ms(120);
        }
    }
    // The window's 320x240 pixels as RGB565.
    std::vector<uint16_t> picture() {
        std::string raw = output_of("xwd -silent -id " + window_ + " | convert xwd:- -depth 8 rgb:- 2>/dev/null");
        std::vector<uint16_t> out;
        if (raw.size() < 320 * 240 * 3) return out;
        out.resize(320 * 240);
        for (int i = 0; i < 320 * 240; i++) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data()) + i * 3;
            out[i] = (uint16_t)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
        }
        return out;
    }
    // Waits for the program to end; its exit status, or -1 when it did not end.
    int wait_exit(int seconds) {
        for (int i = 0; i < seconds * 20; i++) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            pause_ms(50);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string window_;
};

// The text as draw_text would put it at (x, y) in the colour: true when the
// picture holds every one of its pixels.
bool shows_text(const std::vector<uint16_t>& picture, int x, int y, const char* text, uint16_t colour) {
    if (picture.size() != 320 * 240) return false;
    static uint16_t mask[320 * 240];
    std::fill(mask, mask + 320 * 240, 0);
    set_clip_rect(0, 0, 319, 239);
    draw_text(x, y, (int)std::strlen(text), text, 1, mask);
    int pixels = 0;
    for (int i = 0; i < 320 * 240; i++) {
        if (!mask[i]) continue;
        pixels++;
        if (picture[i] != colour) return false;
    }
    return pixels > 0;
}

bool wait_until(Program& program, const std::function<bool(const std::vector<uint16_t>&)>& seen, int seconds = 6) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (seen(program.picture())) return true;
        pause_ms(100);
    }
    return false;
}

bool wait_for_file(const std::string& path, size_t size, int seconds = 6) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        struct stat info;
        if (stat(path.c_str(), &info) == 0 && (size_t)info.st_size == size) return true;
        pause_ms(100);
    }
    return false;
}

constexpr uint16_t TITLE = 0xF800, FOCUS = 0x0000;
// The test ROM's backdrop (red 31, green 16, blue 4) as the console places it.
constexpr uint16_t BACKDROP = 31 << 11 | 16 << 6 | 4;

}  // namespace

TEST(MenuWindow, OptionsBrowserGameScreenshotAndExit) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
        if (!have_program(tool)) GTEST_SKIP() << tool << " is not installed";
    XServer x;
    ASSERT_TRUE(x.running());
    MenuWorkFolder folder;
    std::string rom = read_text_file(test_rom_path("menu_picture.sfc"));
    ASSERT_FALSE(rom.empty());
    folder.write_file("picture.sfc", rom);
    rmdir((folder.path() + "/options").c_str());
    rmdir((folder.path() + "/sram").c_str());
    rmdir((folder.path() + "/savestate").c_str());

    Program program(folder.path());
    ASSERT_TRUE(program.find_window());
    auto titled = [](const char* title) {
        return [title](const std::vector<uint16_t>& p) { return shows_text(p, 6, 35, title, TITLE); };
    };
    // The highlighted line, wherever the glide has brought it near row 112.
    auto highlighted = [](const char* text) {
        return [text](const std::vector<uint16_t>& p) {
            for (int y = 96; y < 130; y++)
                if (shows_text(p, 8, y, text, FOCUS)) return true;
            return false;
        };
    };
    ASSERT_TRUE(wait_until(program, titled("Main Menu"))) << "the main menu opens";
    EXPECT_TRUE(folder.exists("options") && folder.exists("sram") && folder.exists("savestate"));
    EXPECT_TRUE(shows_text(program.picture(), 8, 112, "Return To Game", FOCUS));

    // "SNES Options", sound switched off on its first line.
    program.key("Down", 5);
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, titled("SNES Options")));
    program.key("Right");
    ASSERT_TRUE(wait_until(program, [](const std::vector<uint16_t>& p) { return shows_text(p, 8, 112, "Sound: OFF", FOCUS); }));

    // "Save Global Settings": the 64-byte record with the sound byte changed.
    program.key("Down", 13);
    ASSERT_TRUE(wait_until(program, highlighted("Save Global Settings")));
    program.key("Control_L");
    const std::string record_path = folder.path() + "/options/menu.opt";
    ASSERT_TRUE(wait_for_file(record_path, 64));
    std::memset(&menu_options, 0, sizeof menu_options);
    set_default_settings();
    std::string expect(reinterpret_cast<const char*>(&menu_options), 64);
    expect[2] = 0;
    EXPECT_EQ(read_text_file(record_path), expect);

    // Back to the main menu, "Select Rom", and up from the empty row onto the
    // last entry: the image below the folders options, savestate and sram.
    program.key("Shift_R");
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    program.key("Up", 4);
    ASSERT_TRUE(wait_until(program, highlighted("Select Rom")));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, titled("Delete Rom:")));
    program.key("Up", 4);
    ASSERT_TRUE(wait_until(program, highlighted("picture.sfc")));
    program.key("Control_L");

    // The game's picture: the backdrop colour in the 256 middle columns.
    auto game_shown = [](const std::vector<uint16_t>& p) {
        if (p.size() != 320 * 240) return false;
        for (int y = 16; y < 208; y += 8)
            for (int x = 32; x < 288; x += 8)
                if (p[y * 320 + x] != BACKDROP) return false;
        return true;
    };
    ASSERT_TRUE(wait_until(program, game_shown, 10)) << "the game's picture is shown";

    // The menu key leaves the game; "Save Screenshot" names the PNG after it.
    program.key("a");
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    program.key("Down", 4);
    ASSERT_TRUE(wait_until(program, highlighted("Save Screenshot")));
    program.key("Control_L");
    const std::string shot = folder.path() + "/screenshots/picture.png";
    const auto end = Clock::now() + std::chrono::seconds(6);
    while (access(shot.c_str(), F_OK) != 0 && Clock::now() < end) pause_ms(100);
    pause_ms(300);
    unsigned char* pixels = nullptr;
    unsigned w = 0, h = 0;
    ASSERT_EQ(lodepng_decode32_file(&pixels, &w, &h, shot.c_str()), 0u);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 240u);
    int backdrop = 0;
    for (unsigned y = 16; y < 208; y++)
        for (unsigned x = 0; x < 256; x++) {
            const unsigned char* q = pixels + (y * 256 + x) * 4;
            backdrop += q[0] == 248 && q[1] == 128 && q[2] == 32 && q[3] == 255;
        }
    std::free(pixels);
    EXPECT_EQ(backdrop, 192 * 256) << "the screenshot holds the game's picture";
    EXPECT_TRUE(wait_until(program, highlighted("[Screenshot already saved]")));

    // "Exit Application" ends the program with status 0.
    program.key("Down", 3);
    ASSERT_TRUE(wait_until(program, highlighted("Exit Application")));
    program.key("Control_L");
    EXPECT_EQ(program.wait_exit(10), 0);
}
