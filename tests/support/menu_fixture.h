// Driving the menus headless: a scripted key mask per menu poll, a scratch
// working folder with the program's folders, and the work picture.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One key mask per poll; after the script the keys read as up for a while,
// then the next poll throws, so a menu that never leaves fails the test.
// Starts with every key up; on_poll, when given, runs before each scripted
// poll with the poll's index.
void start_menu_script(const std::vector<uint32_t>& masks, std::function<void(size_t)> on_poll = nullptr);
void stop_menu_script();
size_t menu_script_position();
// As after a successful load of path (rom_file_name = name), or none at all.
void pretend_game_loaded(const char* path, const char* name);
void forget_game();

// A file's whole contents, empty when it cannot be read.
std::string read_text_file(const std::string& path);
// A key down for one poll, then up for one.
std::vector<uint32_t> tap(uint32_t key);
std::vector<uint32_t> taps(uint32_t key, int count);
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b);

// Makes a fresh folder, enters it, creates options/, sram/, savestate/, sets
// the folder texts and a work picture, opens the headless screen and converts
// the menu pictures. Leaves it again and removes it on destruction.
class MenuWorkFolder {
public:
    MenuWorkFolder();
    ~MenuWorkFolder();
    const std::string& path() const { return path_; }
    void write_file(const std::string& relative, const std::string& contents) const;
    bool exists(const std::string& relative) const;

private:
    std::string path_;
    std::string previous_;
};
