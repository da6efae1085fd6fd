// Scripted menu keys and a scratch working folder for the menu tests.
#include "tests/support/menu_fixture.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/platform.h"
#include "frontend/screenshot.h"
#include "frontend/theme.h"
#include "tools/headless_platform.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The script being played. next is the index of the mask to hand out at the coming poll, and
// idle_after counts the polls made since the masks ran out.
struct MenuScript {
    std::vector<uint32_t> masks;
    size_t next;
    int idle_after;
    std::function<void(size_t)> on_poll;
};

MenuScript script;
// Static storage, so the pointer given to frontend.work_buffer stays valid after a MenuWorkFolder
// is gone.
uint16_t work_picture[SCREEN_PIXELS];

constexpr int IDLE_POLLS_AFTER_SCRIPT = 5000;

// Runs as the headless platform's poll hook and sets the key mask for that poll.
void next_keys() {
    // The callback also runs on the idle polls after the script. It then gets masks.size() each
    // time, because next no longer advances.
    if (script.on_poll) script.on_poll(script.next);
    if (script.next < script.masks.size()) {
        headless.key_mask = script.masks[script.next++];
        return;
    }
    headless.key_mask = 0;
    // The count is raised before the test, so 5000 idle polls pass and the 5001st throws out of
    // the menu loop.
    if (++script.idle_after > IDLE_POLLS_AFTER_SCRIPT) throw std::runtime_error("menu did not leave");
}

}  // namespace

void start_menu_script(const std::vector<uint32_t>& masks, std::function<void(size_t)> on_poll) {
    script = {masks, 0, 0, std::move(on_poll)};
    clear_menu_input();
    // Installed last, once the script is in place, since the hook reads it on the first poll.
    headless.menu_poll_hook = next_keys;
}

void stop_menu_script() {
    headless.menu_poll_hook = nullptr;
    headless.key_mask = 0;
}

// Equals the number of masks once all have been handed out. Stopping the script does not reset it,
// so it can still be read afterwards.
size_t menu_script_position() { return script.next; }

void pretend_game_loaded(const char* path, const char* name) {
    std::snprintf(memory.loaded_rom_path, sizeof memory.loaded_rom_path, "%s", path);
    std::snprintf(rom_file_name, sizeof rom_file_name, "%s", name);
    memory.rom_loaded = 1;
}

void forget_game() {
    memory.loaded_rom_path[0] = 0;
    rom_file_name[0] = 0;
    memory.rom_loaded = 0;
}

std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint32_t> tap(uint32_t key) { return {key, 0}; }

// The released poll inside each tap keeps repeats apart: taps(k, 2) gives k, 0, k, 0 rather than
// one key held for two polls. A count of zero gives an empty script.
std::vector<uint32_t> taps(uint32_t key, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; i++) out = out + tap(key);
    return out;
}

std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

MenuWorkFolder::MenuWorkFolder() {
    char buffer[4096];
    previous_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable local
    // array. The result points into it and is copied to path_ before the array goes away.
    char pattern[] = "/tmp/kestrel-menu-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
    std::snprintf(home_dir, sizeof home_dir, "%s", path_.c_str());
    std::snprintf(options_dir, sizeof options_dir, "%s/options", path_.c_str());
    std::snprintf(sram_dir, sizeof sram_dir, "%s/sram", path_.c_str());
    std::snprintf(savestate_dir, sizeof savestate_dir, "%s/savestate", path_.c_str());
    std::snprintf(default_rom_dir, sizeof default_rom_dir, "%s", path_.c_str());
    std::snprintf(rom_dir, sizeof rom_dir, "%s", path_.c_str());
    forget_game();
    screenshots.folder[0] = 0;
    screenshots.folder_pending = 1;
    mkdir(options_dir, 0777);
    mkdir(sram_dir, 0777);
    mkdir(savestate_dir, 0777);
    frontend.work_buffer = work_picture;
    video_init();
    convert_menu_graphics();
    clear_menu_input();
    reset_theme();
}

MenuWorkFolder::~MenuWorkFolder() {
    // The hook goes first, so no later poll can play a script that belonged to this test.
    stop_menu_script();
    forget_game();
    reset_theme();
    // The process has to step out before the folder is removed, or it would be left in a directory
    // that no longer exists. Failures here are only printed, because a destructor must not throw.
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
    std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) std::perror("rm");
}

void MenuWorkFolder::write_file(const std::string& relative, const std::string& contents) const {
    std::string full = path_ + "/" + relative;
    // The search begins after the scratch folder's own slash, so only folders below it are made.
    // For "a/b/c.txt" that is a, then a/b. mkdir fails on a folder that already exists, and that
    // result is ignored.
    for (size_t slash = full.find('/', path_.size() + 1); slash != std::string::npos; slash = full.find('/', slash + 1))
        mkdir(full.substr(0, slash).c_str(), 0777);
    std::ofstream(full, std::ios::binary) << contents;
}

bool MenuWorkFolder::exists(const std::string& relative) const {
    return access((path_ + "/" + relative).c_str(), F_OK) == 0;
}
