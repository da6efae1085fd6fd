// The ROM browser's list: what a folder shows and in which order, the parent
// folder, the 3000-entry limit and the pre-selection of the last game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include <vector>
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/rom_browser.h"
#include "tests/support/menu_fixture.h"

namespace {

// Folders get a leading "+", so one comparison with a list of strings checks names, kinds and
// order together.
std::vector<std::string> listed(const RomList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; i++) out.push_back(std::string(list.entries[i].is_folder ? "+" : "") + list.entries[i].name);
    return out;
}

}  // namespace

TEST(BrowserListing, FixedRowsThenFoldersThenImagesInFoldedOrder) {
    MenuWorkFolder folder;
    // The set mixes images in upper and lower case with names that must be left out: other
    // extensions, names without one, and files and folders that begin with a dot.
    for (const char* f : {"roms/b.SMC", "roms/A.zip", "roms/c.txt", "roms/.hidden.smc", "roms/_under.sfc", "roms/Zeta.SFC",
                          "roms/x.smc.txt", "roms/smc", "roms/.smc", "roms/game.sfcx", "roms/a.SmC",
                          "roms/sub/inner.smc", "roms/alpha/x", "roms/.dot/x", "roms/Beta/x"})
        folder.write_file(f, "x");
    // rom_list is shared by the whole program, and each read builds it anew, starting with the
    // four fixed rows.
    ScanResult result = read_rom_folder(rom_list, (folder.path() + "/roms").c_str());
    EXPECT_EQ(result, SCAN_OK);
    const std::vector<std::string> expect = {
        "Save As Default Directory", "Back To Main Menu", "Parent Directory", "",
        "+alpha", "+Beta", "+sub",
        // '_' sorts after the letters because a-z fold up to A-Z.
        "a.SmC", "A.zip", "b.SMC", "Zeta.SFC", "_under.sfc"};
    EXPECT_EQ(listed(rom_list), expect);
    EXPECT_EQ(rom_list.preselected, -1);
}

TEST(BrowserListing, TheSpecExampleFolder) {
    MenuWorkFolder folder;
    for (const char* f : {"d/b.SMC", "d/A.zip", "d/c.txt", "d/roms/x"}) folder.write_file(f, "x");
    read_rom_folder(rom_list, (folder.path() + "/d").c_str());
    // The folder "roms" comes before "A.zip" although R sorts after A, because folders form a
    // group of their own ahead of the images.
    const std::vector<std::string> expect = {"Save As Default Directory", "Back To Main Menu", "Parent Directory", "",
                                             "+roms", "A.zip", "b.SMC"};
    EXPECT_EQ(listed(rom_list), expect);
}

TEST(BrowserListing, ExtensionsAreFoundLikeDataFileNames) {
    struct Case {
        const char* name;
        bool rom;
    };
    // What follows the last dot decides, in either case, and at least one character must stand
    // before that dot. So "a.smc.bak" and ".smc" fail, while "..sfc" passes with "." as its name.
    const Case cases[] = {{"a.smc", true},  {"a.SFC", true},  {"a.Zip", true},  {"a.b.smc", true},
                          {"a.smc.bak", false}, {".smc", false}, {"smc", false}, {"a.sm", false},
                          {"a.smcc", false}, {"a.", false},     {"x.sfc", true}, {"..sfc", true}};
    for (const Case& c : cases) EXPECT_EQ(is_rom_file_name(c.name), c.rom) << c.name;
}

TEST(BrowserListing, FoldedComparison) {
    EXPECT_EQ(compare_rom_names("abc", "ABC"), 0);
    EXPECT_LT(compare_rom_names("abc", "abd"), 0);
    EXPECT_LT(compare_rom_names("ab", "abc"), 0);
    // '_' is 0x5F; 'z' folds up to 'Z', 0x5A, and so comes first. Folding down to 0x7A would turn
    // this order round.
    EXPECT_GT(compare_rom_names("_", "z"), 0);
    EXPECT_LT(compare_rom_names("[", "_"), 0);
}

TEST(BrowserListing, UnreadableFolderLeavesTheFixedRows) {
    RomList& list = rom_list;
    // A folder that cannot be opened has its own result, so it differs from an empty one, though
    // the fixed rows stand in both.
    EXPECT_EQ(read_rom_folder(list, "/nonexistent/folder"), SCAN_UNREADABLE);
    EXPECT_EQ(list.count, 4);
}

TEST(BrowserListing, HoldsAtMost3000EntriesWithTheFixedRows) {
    MenuWorkFolder folder;
    // 2996 files and the four fixed rows make exactly 3000, which still counts as SCAN_OK. One
    // more file does not fit and gives SCAN_FULL with the count unchanged.
    for (int i = 0; i < 2996; i++) folder.write_file("many/g" + std::to_string(i) + ".smc", "");
    std::string many = folder.path() + "/many";
    EXPECT_EQ(read_rom_folder(rom_list, many.c_str()), SCAN_OK);
    EXPECT_EQ(rom_list.count, 3000);
    folder.write_file("many/extra.sfc", "");
    EXPECT_EQ(read_rom_folder(rom_list, many.c_str()), SCAN_FULL);
    EXPECT_EQ(rom_list.count, 3000);
}

TEST(BrowserListing, TheLimitMessageIsShownAndTheKeyAwaited) {
    MenuWorkFolder folder;
    for (int i = 0; i < 2997; i++) folder.write_file("many/g" + std::to_string(i) + ".smc", "");
    // scan_rom_directory takes its folder from the global rom_dir, not from an argument. With 2997
    // files the list would need 3001 rows.
    std::snprintf(rom_dir, sizeof rom_dir, "%s/many", folder.path().c_str());
    std::vector<uint32_t> keys(100, 0);
    // The key is up for 100 polls and then held for 100. A wait that ended on the press would stop
    // at about poll 101; position 200 shows that the held key is read to its end.
    keys.insert(keys.end(), 100, MENU_KEY_SELECT);
    start_menu_script(keys);
    EXPECT_EQ(scan_rom_directory(), 3000);
    EXPECT_EQ(menu_script_position(), 200u);
    stop_menu_script();
}

TEST(BrowserListing, ParentFolderCutsAtTheLastSeparator) {
    struct Case {
        const char* before;
        const char* after;
    };
    // A separator at the very start is not cut, so "/mnt" and "/" stay as they are, and so does a
    // name with no separator. Backslashes count like slashes.
    const Case cases[] = {{"/mnt/roms", "/mnt"}, {"/mnt", "/mnt"}, {"a/b/c", "a/b"}, {"c:\\roms\\snes", "c:\\roms"},
                          {"plain", "plain"},   {"", ""},         {"/", "/"}};
    for (const Case& c : cases) {
        char folder[256];
        std::snprintf(folder, sizeof folder, "%s", c.before);
        parent_folder(folder);
        EXPECT_STREQ(folder, c.after) << c.before;
    }
}

TEST(BrowserListing, EnteringAFolderRefusesPathsPast255Characters) {
    char folder[256] = "/roms";
    EXPECT_TRUE(enter_folder(folder, sizeof folder, "snes"));
    EXPECT_STREQ(folder, "/roms/snes");
    // "/roms/snes" has 10 characters; a separator and 245 more make 256, which leaves no place for
    // the final zero in the buffer. With 244 the path is 255 long and just fits.
    std::string name(245, 'x');
    EXPECT_FALSE(enter_folder(folder, sizeof folder, name.c_str()));
    // A refused name must leave the path whole, since the caller goes on using it.
    EXPECT_STREQ(folder, "/roms/snes");
    std::string fits(244, 'y');
    EXPECT_TRUE(enter_folder(folder, sizeof folder, fits.c_str()));
    EXPECT_EQ(std::string(folder).size(), 255u);
}

TEST(BrowserListing, PreselectsTheLastLoadedGameOfThisFolder) {
    MenuWorkFolder folder;
    for (const char* f : {"r/Ga.smc", "r/Game.sfc", "r/Other.smc", "r/Game.sfc.d/x"}) folder.write_file(f, "x");
    std::string r = folder.path() + "/r";
    read_rom_folder(rom_list, r.c_str());
    struct Case {
        std::string last_loaded;
        std::string folder;
        std::string expect;  // entry name, or "" for none
    };
    // A game is preselected if its folder is the one shown and the entry's name is a beginning of
    // the last name. The same file name in another folder gives no match.
    const Case cases[] = {
        {r + "/Game.sfc", r, "Game.sfc"},  // "Ga.smc" does not begin "Game.sfc"
        {r + "/Other.smc", r, "Other.smc"},
        {"/elsewhere/Game.sfc", r, ""},
        {r + "/Missing.smc", r, ""},
        {"", r, ""},
    };
    for (const Case& c : cases) {
        int index = find_preselected(rom_list, c.last_loaded.c_str(), c.folder.c_str());
        // A negative index means no match and is turned into an empty string, so both outcomes fit
        // one comparison.
        EXPECT_EQ(index < 0 ? std::string() : std::string(rom_list.entries[index].name), c.expect) << c.last_loaded;
    }
    // Every entry whose name begins the last name matches; the last one wins.
    folder.write_file("r/Game.sfc.zip", "");
    // The list is a snapshot of the folder, so the added file appears only after another read.
    // "Game.sfc" and "Game.sfc.zip" then both match, and the later row is taken.
    read_rom_folder(rom_list, r.c_str());
    int index = find_preselected(rom_list, (r + "/Game.sfc.zip").c_str(), r.c_str());
    ASSERT_GE(index, 0);
    EXPECT_STREQ(rom_list.entries[index].name, "Game.sfc.zip");
    EXPECT_STREQ(rom_list.entries[index - 1].name, "Game.sfc");
}

TEST(BrowserListing, RemovingAnEntryMovesTheRestUp) {
    MenuWorkFolder folder;
    for (const char* f : {"r/a.smc", "r/b.smc", "r/c.smc"}) folder.write_file(f, "x");
    read_rom_folder(rom_list, (folder.path() + "/r").c_str());
    // Rows 4 to 6 hold a, b and c. Removing row 5 brings c up into it and lowers the count from 7
    // to 6.
    remove_rom_entry(rom_list, 5);
    EXPECT_EQ(rom_list.count, 6);
    EXPECT_STREQ(rom_list.entries[4].name, "a.smc");
    EXPECT_STREQ(rom_list.entries[5].name, "c.smc");
    remove_rom_entry(rom_list, 2);  // the fixed rows stay
    EXPECT_EQ(rom_list.count, 6);
}
