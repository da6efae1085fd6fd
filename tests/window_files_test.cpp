// The program in its own X window, driven with keys as a user would: what it
// asks before a file could be lost (deleting an image, battery RAM not saved
// at exit) and the messages of the ROM browser's folder scan.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "frontend/options.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fixture.h"

namespace {

constexpr uint16_t ITEM = MENU_ITEM_COLOUR;

bool question_shown(const std::vector<uint16_t>& p, const char* line1, const char* line2) {
    return shows_text(p, 8, 50, line1, ITEM) && shows_text(p, 8, 60, line2, ITEM);
}

// The highlighted choice of the yes/no screen.
auto choice_lit(const char* choice) {
    return [choice](const std::vector<uint16_t>& p) {
        return shows_text(p, 8, std::strcmp(choice, "YES") == 0 ? 120 : 140, choice, MENU_FOCUS_COLOUR);
    };
}

class WindowFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = window_tools_missing();
        if (!missing.empty()) GTEST_SKIP() << missing;
        server.reset(new XServer);
        ASSERT_TRUE(server->running());
    }
    std::unique_ptr<XServer> server;
};

// From the main menu's first line into the browser: it opens on the empty row.
void open_browser(Program& program) {
    program.key("Down");
    ASSERT_TRUE(wait_until(program, highlighted("Select Rom")));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, titled("Select Rom:")));
}

// Back from the browser to the main menu, still on "Select Rom", and up twice
// to "Exit Application", which ends the program with status 0.
void leave_browser_and_exit(Program& program) {
    ASSERT_TRUE(wait_until(program, titled("Select Rom:")));
    program.key("Shift_R");
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    program.key("Up", 2);
    ASSERT_TRUE(wait_until(program, highlighted("Exit Application")));
    program.key("Control_L");
    EXPECT_EQ(program.wait_exit(10), 0);
}

}  // namespace

TEST_F(WindowFiles, DeletingAnImageNeedsYesChosenOnPurpose) {
    MenuWorkFolder folder;
    folder.write_file("game.sfc", "not really a game");
    Program program(folder.path());
    ASSERT_TRUE(program.find_window());
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    open_browser(program);
    // Folders options, savestate, sram come first; game.sfc is the last row,
    // up from the empty row past the three commands.
    program.key("Up", 4);
    ASSERT_TRUE(wait_until(program, highlighted("game.sfc")));

    // Escape, then right Shift: the question opens on NO and back means NO.
    program.key("Escape");
    ASSERT_TRUE(wait_until(program, [](const std::vector<uint16_t>& p) {
        return question_shown(p, "Are you sure you want to delete", "game.sfc");
    }));
    EXPECT_TRUE(choice_lit("NO")(program.picture()));
    program.key("Shift_R");
    ASSERT_TRUE(wait_until(program, highlighted("game.sfc")));
    EXPECT_TRUE(folder.exists("game.sfc"));

    // Escape, then select at once: NO again.
    program.key("Escape");
    ASSERT_TRUE(wait_until(program, choice_lit("NO")));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, highlighted("game.sfc")));
    EXPECT_TRUE(folder.exists("game.sfc"));

    // Escape, Down to YES, select: the file goes.
    program.key("Escape");
    ASSERT_TRUE(wait_until(program, choice_lit("NO")));
    program.key("Down");
    ASSERT_TRUE(wait_until(program, choice_lit("YES")));
    program.key("Control_L");
    for (int i = 0; i < 60 && folder.exists("game.sfc"); i++) pause_ms(100);
    EXPECT_FALSE(folder.exists("game.sfc"));
    leave_browser_and_exit(program);
}

namespace {

// Starts the battery-RAM test ROM in manual saving mode, leaves the game with
// the menu key and chooses "Exit Application": the question must appear.
void exit_with_unsaved_battery_ram(Program& program) {
    ASSERT_TRUE(program.find_window());
    // The game writes its text into battery RAM in its first frames.
    pause_ms(1500);
    program.key("a");
    ASSERT_TRUE(wait_until(program, titled("Main Menu"), 10));
    program.key("Up");
    ASSERT_TRUE(wait_until(program, highlighted("Exit Application")));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, [](const std::vector<uint16_t>& p) {
        return question_shown(p, "Battery RAM not saved.", "Save it now?");
    })) << "the question appears before the program ends";
    EXPECT_TRUE(choice_lit("NO")(program.picture()));
}

struct GameFolder : MenuWorkFolder {
    GameFolder() {
        std::string rom = read_text_file(test_rom_path("window_picture.sfc"));
        EXPECT_FALSE(rom.empty());
        write_file("window_picture.sfc", rom);
        // Manual saving, sound off (the defaults otherwise).
        set_default_settings();
        menu_options.sound = 0;
        menu_options.sram_saving = SAVING_MANUAL;
        write_file("options/menu.opt", std::string(reinterpret_cast<const char*>(&menu_options), 64));
    }
};

}  // namespace

TEST_F(WindowFiles, ExitAsksAboutUnsavedBatteryRamAndYesSavesIt) {
    GameFolder folder;
    Program program(folder.path(), {"window_picture.sfc"});
    exit_with_unsaved_battery_ram(program);
    program.key("Down");
    ASSERT_TRUE(wait_until(program, choice_lit("YES")));
    program.key("Control_L");
    EXPECT_EQ(program.wait_exit(10), 0);
    const std::string sram = read_text_file(folder.path() + "/sram/window_picture.srm");
    ASSERT_GE(sram.size(), 16u);
    EXPECT_EQ(sram.substr(0, 16), "KESTREL SRAM OK!");
}

TEST_F(WindowFiles, ExitAsksAboutUnsavedBatteryRamAndNoLeavesNoFile) {
    GameFolder folder;
    Program program(folder.path(), {"window_picture.sfc"});
    exit_with_unsaved_battery_ram(program);
    program.key("Control_L");
    EXPECT_EQ(program.wait_exit(10), 0);
    EXPECT_FALSE(folder.exists("sram/window_picture.srm"));
}

TEST_F(WindowFiles, FolderScanMessagesStayOnScreenUntilAKey) {
    MenuWorkFolder folder;
    // 3001 images, more than the list's 3000 rows, and a folder that goes away.
    for (int i = 0; i < 3001; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "g%04d.sfc", i);
        std::FILE* f = std::fopen((folder.path() + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    ASSERT_EQ(mkdir((folder.path() + "/gone").c_str(), 0777), 0);
    Program program(folder.path());
    ASSERT_TRUE(program.find_window());
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    // The browser's scan shows the message before the list.
    program.key("Down");
    ASSERT_TRUE(wait_until(program, highlighted("Select Rom")));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, [](const std::vector<uint16_t>& p) {
        return shows_text(p, 8, 120, "Max rom limit exceeded! 3000 max", ITEM) &&
               shows_text(p, 8, 130, "Please reduce number of roms", ITEM);
    })) << "the limit message is on the screen while the program waits";
    pause_ms(500);
    EXPECT_TRUE(shows_text(program.picture(), 8, 120, "Max rom limit exceeded! 3000 max", ITEM)) << "and stays";
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, titled("Select Rom:")));

    // The first folder row is "gone"; it is removed before it is entered.
    program.key("Down");
    ASSERT_TRUE(wait_until(program, highlighted("gone")));
    ASSERT_EQ(rmdir((folder.path() + "/gone").c_str()), 0);
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, [](const std::vector<uint16_t>& p) {
        return shows_text(p, 8, 120, "Failed to open directory!", ITEM);
    })) << "the failure is on the screen while the program waits";
    program.key("Control_L");
    leave_browser_and_exit(program);
}

TEST_F(WindowFiles, PipesInTheDataFilesPlacesDoNotStopTheProgramAndSigtermEndsIt) {
    MenuWorkFolder folder;
    for (const char* name : {"options/menu.opt", "options/romdir.opt", "options/config.ini"})
        ASSERT_EQ(mkfifo((folder.path() + "/" + name).c_str(), 0666), 0) << name;
    Program program(folder.path());
    ASSERT_TRUE(program.find_window());
    ASSERT_TRUE(wait_until(program, titled("Main Menu"))) << "the menu opens at once";
    const std::string log = read_text_file(folder.path() + "/program.log");
    EXPECT_NE(log.find("Not a regular file, not read: " + folder.path() + "/options/menu.opt"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Failed to load global options, so using defaults"), std::string::npos) << log;
    EXPECT_EQ(output_of("xdotool getwindowname " + program.window()), "Kestrel\n");
    kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait_exit(10), 0) << "SIGTERM ends the program with the window open";
}

TEST_F(WindowFiles, APathThatNamesNoFileIsReportedAndTheMenuOpens) {
    MenuWorkFolder folder;
    Program program(folder.path(), {"no/such/Game.sfc"});
    ASSERT_TRUE(program.find_window());
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    const std::string log = read_text_file(folder.path() + "/program.log");
    EXPECT_NE(log.find("No such ROM image: no/such/Game.sfc"), std::string::npos) << log;
    kill(program.pid(), SIGINT);
    EXPECT_EQ(program.wait_exit(10), 0) << "SIGINT ends it as well";
}

TEST_F(WindowFiles, TheScriptRunsAGameFromTheCallersFolder) {
    MenuWorkFolder folder;
    std::string rom = read_text_file(test_rom_path("window_picture.sfc"));
    ASSERT_FALSE(rom.empty());
    folder.write_file("caller/relative/path/Game.sfc", rom);
    // Automatic saving: the stop request leaves the run writing the battery RAM.
    set_default_settings();
    menu_options.sound = 0;
    menu_options.sram_saving = SAVING_AUTOMATIC;
    folder.write_file("caller/options/menu.opt", std::string(reinterpret_cast<const char*>(&menu_options), 64));
    setenv("KESTREL_BUILD_DIR", BUILD_DIR, 1);
    Program program(folder.path() + "/caller", {"run", "relative/path/Game.sfc"}, SOURCE_DIR "/scripts/kestrel.sh");
    ASSERT_TRUE(program.find_window());
    const std::string log_path = folder.path() + "/caller/program.log";
    for (int i = 0; i < 100 && read_text_file(log_path).find("Loading ROM...OK!") == std::string::npos; i++)
        pause_ms(100);
    EXPECT_NE(read_text_file(log_path).find("Loading ROM...OK!"), std::string::npos) << read_text_file(log_path);
    pause_ms(1000);
    kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait_exit(10), 0);
    unsetenv("KESTREL_BUILD_DIR");
    for (const char* made : {"caller/options", "caller/sram", "caller/savestate"})
        EXPECT_TRUE(folder.exists(made)) << made;
    EXPECT_EQ(read_text_file(folder.path() + "/caller/sram/Game.srm").substr(0, 16), "KESTREL SRAM OK!");
}
