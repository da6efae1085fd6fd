// The program in a real X window on an Xvfb of its own: keys sent with
// xdotool, the window read back with xwd, for tests that drive it as a user.
#pragma once
#include <sys/types.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

bool have_program(const char* name);
// The reason a window test cannot run here (a missing tool), or empty.
std::string window_tools_missing();
void pause_ms(int ms);
std::string output_of(const std::string& command);

// Xvfb on a free display; stopped on destruction. Other tests may start
// servers at the same time, so the search starts at a number of this process
// and a server counts only while it is still alive.
class XServer {
public:
    XServer();
    ~XServer();
    bool running() const { return pid_ > 0; }

private:
    void stop();
    std::string display_;
    pid_t pid_ = -1;
};

// The program, started in a working folder with its arguments, and its window.
class Program {
public:
    // Runs the program (or another executable that starts it) in the folder.
    explicit Program(const std::string& folder, const std::vector<std::string>& arguments = {},
                     const char* executable = KESTREL_PATH);
    ~Program();
    bool find_window();
    // A key held for several menu polls (60 a second), even on a busy machine,
    // but well short of the auto-repeat's 32 polls; then released as long.
    void key(const char* name, int times = 1);
    // The window's 320x240 pixels as RGB565.
    std::vector<uint16_t> picture();
    // Waits for the program to end; its exit status, -2 after a signal, or -1
    // when it did not end.
    int wait_exit(int seconds);
    pid_t pid() const { return pid_; }
    const std::string& window() const { return window_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string window_;
};

// The text as draw_text would put it at (x, y) in the colour: true when the
// picture holds every one of its pixels.
bool shows_text(const std::vector<uint16_t>& picture, int x, int y, const char* text, uint16_t colour);
bool shows_text(const uint16_t* picture, int x, int y, const char* text, uint16_t colour);
bool wait_until(Program& program, const std::function<bool(const std::vector<uint16_t>&)>& seen, int seconds = 6);
bool wait_for_file(const std::string& path, size_t size, int seconds = 6);

// Colours of the built-in menu screens.
constexpr uint16_t MENU_TITLE_COLOUR = 0xF800;
constexpr uint16_t MENU_FOCUS_COLOUR = 0x0000;
constexpr uint16_t MENU_ITEM_COLOUR = 0xFFFF;

// The title at the top of a list screen, and a highlighted line wherever the
// glide has brought it near row 112.
std::function<bool(const std::vector<uint16_t>&)> titled(const char* title);
std::function<bool(const std::vector<uint16_t>&)> highlighted(const char* text);
