// File names derived from paths: split_path, make_path, make_rom_filename,
// the command line's file name and folder, and bounded path building.
#include "core/frontend_hooks.h"
#include "core/memory_map.h"
#include "frontend/path_text.h"
#include "frontend/frontend_state.h"
#include "frontend/rom_load.h"
#include "frontend/start_up.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks how paths are taken apart and put together as plain text, mostly without touching the
// disk. Both kinds of slash separate folders, and text that does not fit its buffer is refused and
// left empty, not cut. Some functions work on shared state: make_rom_filename reads
// memory.loaded_rom_path, and derive_working_folders reads the process's working directory and
// fills global folder names. The tests that change the path or the directory therefore put it back
// when they finish.
struct SplitCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
};

TEST(SplitPath, Cases) {
    // Only a dot after the last separator starts an extension, so "dir.v2/game" has none. A drive
    // letter stays in the directory part, as in "c:\\roms".
    const SplitCase cases[] = {
        {"roms/game.smc", "roms", "game", "smc"},
        {"dir.v2/game", "dir.v2", "game", ""},
        {"/abs/dir/a.b.sfc", "/abs/dir", "a.b", "sfc"},
        {"c:\\roms\\game.zip", "c:\\roms", "game", "zip"},
        {"game.sfc", "", "game", "sfc"},
        {"game", "", "game", ""},
        {"a\\b/c.d", "a\\b", "c", "d"},
        {"roms/", "roms", "", ""},
    };
    for (const SplitCase& c : cases) {
        // The drive starts as "x" so that the check below proves split_path empties it.
        char drive[PATH_PART_SIZE] = "x", dir[PATH_PART_SIZE], name[PATH_PART_SIZE], ext[PATH_PART_SIZE];
        split_path(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, "") << c.path;
        EXPECT_STREQ(dir, c.directory) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.extension) << c.path;
    }
}

TEST(MakePath, Cases) {
    char out[PATH_PART_SIZE];
    make_path(out, "", "roms", "game", "smc");
    EXPECT_STREQ(out, "roms/game.smc");
    // An empty directory brings no slash and an empty extension no dot; otherwise make_path adds
    // both itself, so the extension is passed without its dot.
    make_path(out, "", "", "game", "smc");
    EXPECT_STREQ(out, "game.smc");
    make_path(out, "", "roms", "game", "");
    EXPECT_STREQ(out, "roms/game");
    make_path(out, "", "", "game", "");
    EXPECT_STREQ(out, "game");
}

TEST(MakePath, OverLongIsRefused) {
    // The directory fits by itself, but "/game.smc" adds nine characters and passes the end of the
    // buffer.
    std::string dir(PATH_PART_SIZE - 3, 'd');
    char out[PATH_PART_SIZE];
    make_path(out, "", dir.c_str(), "game", "smc");
    EXPECT_STREQ(out, "");
    std::string name(PATH_PART_SIZE + 10, 'n');
    // The old text in n shows that an over-long name clears the output and does not leave a stale
    // one behind.
    char drive[PATH_PART_SIZE], d[PATH_PART_SIZE], n[PATH_PART_SIZE] = "old", e[PATH_PART_SIZE];
    split_path(name.c_str(), drive, d, n, e);
    EXPECT_STREQ(n, "");
}

struct RomNameCase {
    const char* loaded;
    const char* extension;
    const char* expected;
};

TEST(MakeRomFilename, Cases) {
    // The folder and the last extension are dropped and "./" is put in front. Unlike make_path,
    // this function expects the extension with its dot.
    const RomNameCase cases[] = {
        {"/roms/game.zip", ".srm", "./game.srm"},
        {"dir.v2/game", ".srm", "./game.srm"},
        {"roms/Some Game (U).smc", ".ips", "./Some Game (U).ips"},
        {"c:\\roms\\win.sfc", ".srm", "./win.srm"},
        {"plain", ".srm", "./plain.srm"},
        {"a.b.c", ".opt", "./a.b.opt"},
    };
    for (const RomNameCase& c : cases) {
        std::strcpy(memory.loaded_rom_path, c.loaded);
        EXPECT_STREQ(make_rom_filename(c.extension), c.expected) << c.loaded;
    }
    // The loaded path is global, so it is emptied again for the tests that follow.
    memory.loaded_rom_path[0] = 0;
}

TEST(MakeRomFilename, OverLongNameGivesEmptyText) {
    // Fills the path to its last usable character with no slash or dot, so the whole text counts
    // as the name; "./" and ".srm" then make it too long.
    std::memset(memory.loaded_rom_path, 'n', sizeof memory.loaded_rom_path - 1);
    memory.loaded_rom_path[sizeof memory.loaded_rom_path - 1] = 0;
    EXPECT_STREQ(make_rom_filename(".srm"), "");
    memory.loaded_rom_path[0] = 0;
}

TEST(CommandLine, FileNameAndFolder) {
    EXPECT_STREQ(command_line_file_name("roms/game.sfc"), "game.sfc");
    EXPECT_STREQ(command_line_file_name("game.sfc"), "game.sfc");
    // A slash in first place is not treated as a separator here, so the name keeps it, while
    // image_folder below gives "/" for the same path.
    EXPECT_STREQ(command_line_file_name("/game.sfc"), "/game.sfc");
    EXPECT_STREQ(command_line_file_name("/a/b/game.sfc"), "game.sfc");
    char folder[64];
    ASSERT_TRUE(image_folder(folder, sizeof folder, "/a/b/game.sfc"));
    EXPECT_STREQ(folder, "/a/b");
    ASSERT_TRUE(image_folder(folder, sizeof folder, "game.sfc"));
    // A bare file name yields "." so that the result can always be used as a folder.
    EXPECT_STREQ(folder, ".");
    ASSERT_TRUE(image_folder(folder, sizeof folder, "/game.sfc"));
    EXPECT_STREQ(folder, "/");
    // A 100-character folder cannot fit the 64-byte buffer, and the call must report that.
    std::string deep(100, 'd');
    EXPECT_FALSE(image_folder(folder, sizeof folder, (deep + "/g.sfc").c_str()));
}

TEST(FormatPath, RefusesWhatDoesNotFit) {
    // Eight bytes hold seven characters and the terminator: "ab/cdef" just fits, and "ab/cdefg" is
    // one too long.
    char out[8];
    EXPECT_TRUE(format_path(out, sizeof out, "%s/%s", "ab", "cdef"));
    EXPECT_STREQ(out, "ab/cdef");
    EXPECT_FALSE(format_path(out, sizeof out, "%s/%s", "ab", "cdefg"));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(copy_path(out, sizeof out, "12345678"));
    EXPECT_TRUE(copy_path(out, sizeof out, "1234567"));
}

}  // namespace

namespace {

TEST(WorkingFolders, FromTheWorkingDirectoryWithForwardSlashes) {
    char saved[1024];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    char pattern[] = "/tmp/kestrel_home_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // On POSIX systems a backslash is an ordinary character in a file name, so this is one folder
    // called "back\slash". It shows that the derived text has its backslashes turned into forward
    // slashes.
    std::string odd = std::string(pattern) + "/back\\slash";
    ASSERT_EQ(mkdir(odd.c_str(), 0777), 0);
    ASSERT_EQ(chdir(odd.c_str()), 0);
    // The folders come from the current directory, so the chdir above has to happen first.
    derive_working_folders();
    std::string home = std::string(pattern) + "/back/slash";
    EXPECT_EQ(std::string(home_dir), home);
    EXPECT_EQ(std::string(options_dir), home + "/options");
    EXPECT_EQ(std::string(sram_dir), home + "/sram");
    EXPECT_EQ(std::string(savestate_dir), home + "/savestate");
    // Going back before the removal keeps relative paths working for later tests in the same
    // process.
    ASSERT_EQ(chdir(saved), 0);
    rmdir(odd.c_str());
    rmdir(pattern);
}

}  // namespace
