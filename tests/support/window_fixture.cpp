// Driving the program in its own X window: the Xvfb server, the program's
// process and window, keys, the window's picture and text found in it.
#include "tests/support/window_fixture.h"
#include "frontend/draw.h"
#include "frontend/platform.h"
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Asks the shell to look the name up without running it. The name is pasted in unquoted, so it
// must be a plain word.
bool have_program(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string window_tools_missing() {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
        if (!have_program(tool)) return std::string(tool) + " is not installed";
    return "";
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Keeps every byte, zeros included, so it also serves for raw pixels. The exit status is dropped:
// a failed start and a silent command both give an empty string.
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

XServer::XServer() {
    // Process 1234 starts at 100 + 34 = 134 and tries up to 233. If no number works, pid_ stays -1
    // and running() is false.
    const int first = 100 + (int)(getpid() % 300);
    for (int n = first; n < first + 100; n++) {
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
        display_ = ":" + std::to_string(n);
        pid_ = fork();
        if (pid_ == 0) {
            // The kernel kills the server if the test dies without running destructors.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
                   (char*)nullptr);
            // Unlike exit, _exit does not run the parent's exit handlers or flush its copied
            // buffers in the child.
            _exit(127);
        }
        for (int i = 0; i < 100; i++) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                // The process is already reaped, so stop() must not signal a number that may be
                // used again.
                pid_ = -1;  // lost the display to another server
                break;
            }
            if (access(socket.c_str(), F_OK) == 0) {
                // The socket may belong to another server that took this number just before ours.
                // The pause gives ours time to fail, and the second check notices it.
                pause_ms(200);
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                // Set in this process, so that the program, xdotool and xwd started later inherit
                // it.
                setenv("DISPLAY", display_.c_str(), 1);
                return;
            }
            pause_ms(50);
        }
        stop();
    }
}

XServer::~XServer() { stop(); }

void XServer::stop() {
    if (pid_ > 0) {
        // SIGTERM rather than SIGKILL lets Xvfb remove its lock file and socket.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

Program::Program(const std::string& folder, const std::vector<std::string>& arguments, const char* executable) {
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Failures before the program runs show up in wait_exit as 126 for the folder or log, and
        // 127 for the executable.
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The name is relative, so after chdir the log lands in the working folder.
        if (!freopen("program.log", "w", stdout)) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("kestrel"));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(executable, argv.data());
        _exit(127);
    }
}

Program::~Program() {
    // Once wait_exit has reaped the process, its number may belong to another one and must not be
    // killed.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Program::find_window() {
    for (int i = 0; i < 100 && window_.empty(); i++) {
        std::string ids = output_of("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null");
        // The search may print several windows, one per line; the first is used.
        if (!ids.empty()) window_ = ids.substr(0, ids.find('\n'));
        if (window_.empty()) pause_ms(100);
    }
    if (window_.empty()) return false;
    // key() names no window, so its keys go to whichever window has the focus.
    output_of("xdotool mousemove --window " + window_ + " 100 100 windowfocus " + window_);
    return true;
}

void Program::key(const char* name, int times) {
    for (int i = 0; i < times; i++) {
        output_of(std::string("xdotool keydown ") + name);
        // At 60 polls a second, 150 ms is about 9 polls.
        pause_ms(150);
        output_of(std::string("xdotool keyup ") + name);
        pause_ms(120);
    }
}

std::vector<uint16_t> Program::picture() {
    std::string raw = output_of("xwd -silent -id " + window_ + " | convert xwd:- -depth 8 rgb:- 2>/dev/null");
    std::vector<uint16_t> out;
    // 230400 bytes are needed. A failed or short grab gives an empty vector, which shows_text
    // takes as no match.
    if (raw.size() < 320 * 240 * 3) return out;
    out.resize(320 * 240);
    for (int i = 0; i < 320 * 240; i++) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data()) + i * 3;
        // Keeps the top 5, 6 and 5 bits: pure red (255, 0, 0) becomes 31 << 11 = 0xF800, the menu
        // title colour.
        out[i] = (uint16_t)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
    }
    return out;
}

int Program::wait_exit(int seconds) {
    // Twenty tries a second, 50 ms apart.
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

bool shows_text(const uint16_t* picture, int x, int y, const char* text, uint16_t colour) {
    if (!picture) return false;
    // The text is drawn into an empty mask, and only the pixels it sets are compared, so the
    // background may hold anything.
    std::vector<uint16_t> mask(SCREEN_PIXELS, 0);
    // Drawing clips to this global rectangle, which stays at the full screen afterwards.
    set_clip_rect(0, 0, 319, 239);
    draw_text(x, y, (int)std::strlen(text), text, 1, mask.data());
    int pixels = 0;
    for (int i = 0; i < SCREEN_PIXELS; i++) {
        if (!mask[i]) continue;
        pixels++;
        if (picture[i] != colour) return false;
    }
    // Text that draws nothing, such as an empty string, counts as not shown.
    return pixels > 0;
}

bool shows_text(const std::vector<uint16_t>& picture, int x, int y, const char* text, uint16_t colour) {
    return picture.size() == (size_t)SCREEN_PIXELS && shows_text(picture.data(), x, y, text, colour);
}

// The time limit is checked only between grabs, so a slow one can overrun it. seen must accept an
// empty picture, which is what a failed grab gives.
bool wait_until(Program& program, const std::function<bool(const std::vector<uint16_t>&)>& seen, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (seen(program.picture())) return true;
        pause_ms(100);
    }
    return false;
}

bool wait_for_file(const std::string& path, size_t size, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        struct stat info;
        // The exact size is required, so a file still being written does not count yet.
        if (stat(path.c_str(), &info) == 0 && (size_t)info.st_size == size) return true;
        pause_ms(100);
    }
    return false;
}

std::function<bool(const std::vector<uint16_t>&)> titled(const char* title) {
    // Only the pointer is captured, so the text must outlive the returned function, as a string
    // literal does.
    return [title](const std::vector<uint16_t>& p) { return shows_text(p, 6, 35, title, MENU_TITLE_COLOUR); };
}

std::function<bool(const std::vector<uint16_t>&)> highlighted(const char* text) {
    return [text](const std::vector<uint16_t>& p) {
        // A moving line can be at any height, so each row from 96 to 129 is tried.
        for (int y = 96; y < 130; y++)
            if (shows_text(p, 8, y, text, MENU_FOCUS_COLOUR)) return true;
        return false;
    };
}
