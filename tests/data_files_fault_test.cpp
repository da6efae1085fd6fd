// The data files under faults that users meet: a named pipe in a file's
// place, a cut-off option record, a full device, a read-only folder, a
// symbolic link. Nothing blocks, nothing is lost, every refusal is said.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/battery_ram.h"
#include "core/cpu_state.h"
#include "core/data_file.h"
#include "core/memory_map.h"
#include "core/rom_loader.h"
#include "frontend/config_ini.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/options.h"
#include "frontend/start_up.h"
#include "frontend/theme.h"
#include "tests/support/cart_loading.h"
#include "tests/support/menu_fixture.h"

namespace {

// A test that blocks on a pipe would never end: the alarm ends it instead.
struct Watchdog {
    // The default action of SIGALRM ends the whole process after 20 seconds. The destructor
    // cancels the alarm, so time left over from one test cannot run out in a later one.
    Watchdog() { alarm(20); }
    ~Watchdog() { alarm(0); }
};

// A failed EXPECT inside run still fails the test, but its message goes to stdout and so into the
// returned text. Captures cannot be nested: run must not start one of its own.
std::string captured_run(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// A failed ASSERT leaves only this helper, not the test that called it. The close is checked too,
// because buffered bytes may reach the device only then.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
}

// Copies the struct's memory as it lies, padding and zero bytes included; the length is sizeof o,
// not the distance to the first zero.
std::string record_bytes(const MenuOptions& o) { return std::string(reinterpret_cast<const char*>(&o), sizeof o); }

// A loaded cartridge with 2 KB of battery RAM holding a text.
void load_cart_with_battery_ram(const char* text) {
    prepare_core_for_cartridge_tests();
    HeaderFields fields;
    fields.sram_size_code = 1;
    ASSERT_EQ(load_image_file(make_cart_image(fields)).result, 1);
    // Clearing comes after the load, so whatever the load left there is gone and the text is
    // followed by zeros. That also gives the text its end, since strlen leaves the terminator out
    // of the copy.
    std::memset(memory.sram, 0, SRAM_BUFFER_SIZE);
    std::memcpy(memory.sram, text, std::strlen(text));
}

class DataFileFaults : public testing::Test {
protected:
    // Members are destroyed in reverse order: the alarm is cancelled first and the folder goes
    // after it.
    MenuWorkFolder folder;
    Watchdog watchdog;
    std::string options() const { return folder.path() + "/options"; }
};

}  // namespace

// Opening a pipe for reading normally waits for a writer, and no writer exists here, so a loader
// that simply opened the path would hang until the alarm.
TEST_F(DataFileFaults, ANamedPipeInEachDataFilesPlaceIsRefusedAtOnce) {
    for (const char* name : {"options/menu.opt", "options/romdir.opt", "options/config.ini", "sram/Game.srm",
                             "Game.sfc", "Game.zip", "themes/blue.ini"}) {
        // Only the first pass creates the folder; later calls fail because it exists, which is why
        // the result is not checked.
        mkdir((folder.path() + "/themes").c_str(), 0777);
        ASSERT_EQ(mkfifo((folder.path() + "/" + name).c_str(), 0666), 0) << name;
    }
    std::string out = captured_run([&] {
        std::memset(&menu_options, 0, sizeof menu_options);
        // load_data_file reports failure as 1, while the battery RAM and ROM loaders further down
        // report it as 0.
        EXPECT_EQ(load_data_file(options().c_str(), "menu", "opt", &menu_options, 64, 0), 1);
        // The known text shows that a refused load leaves the caller's buffer alone. The limit of
        // 255 keeps one byte of the array for the terminator.
        char text[256] = "kept";
        EXPECT_EQ(load_data_file(options().c_str(), "romdir", "opt", text, 255, 0), 1);
        EXPECT_STREQ(text, "kept");
        char value[64];
        config_get(CONFIG_THEME, value, sizeof value);
        EXPECT_STREQ(value, "default");
        // Changing one key has to keep the other entries, so a config file that cannot be read
        // must make the change fail instead of being written anew.
        EXPECT_FALSE(config_set_checked(CONFIG_LAST_LOADED, "/roms/Game.sfc"));
        EXPECT_EQ(load_theme("blue"), -1);
    });
    for (const char* name : {"options/menu.opt", "options/romdir.opt", "options/config.ini"})
        EXPECT_NE(out.find(std::string("Not a regular file, not read: ") + folder.path() + "/" + name),
                  std::string::npos)
            << name << "\n"
            << out;
    // Theme files are named from the working folder.
    EXPECT_NE(out.find("Not a regular file, not read: themes/blue.ini"), std::string::npos) << out;
    // lstat looks at the name without opening it, so this check cannot block on the pipe.
    struct stat info;
    ASSERT_EQ(lstat((options() + "/config.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is not replaced";

    load_cart_with_battery_ram("RAM");
    out = captured_run([&] {
        EXPECT_EQ(load_battery_ram(memory, (folder.path() + "/sram/Game.srm").c_str()), 0);
        EXPECT_EQ(load_rom_file(memory, (folder.path() + "/Game.sfc").c_str()), 0);
        EXPECT_EQ(load_rom_file(memory, (folder.path() + "/Game.zip").c_str()), 0);
    });
    EXPECT_NE(out.find("Not a regular file, not read: " + folder.path() + "/sram/Game.srm"), std::string::npos) << out;
    EXPECT_NE(out.find("ROM image is not a regular file."), std::string::npos) << out;
    // The text began with 'R' (0x52), so 0x60 shows that the battery RAM was refilled during the
    // loads above even though each returned 0.
    EXPECT_EQ(memory.sram[0], 0x60) << "the battery RAM keeps the fill";
}

TEST_F(DataFileFaults, ACutOffGlobalRecordGivesTheDefaultsAtStartUp) {
    // 0x33 is 51, which is none of the expected defaults. A field left untouched therefore fails
    // the checks below, just as one taken from the zero bytes of the record does.
    std::memset(&menu_options, 0x33, sizeof menu_options);
    // 16 bytes with the sound off: taken whole it would also set volume 0,
    // no frames-per-second text and transparencies off.
    std::string sixteen(16, '\0');
    sixteen[0x02] = 0;
    write_bytes(options() + "/menu.opt", sixteen);
    std::string out = captured_run([] { load_start_options(); });
    EXPECT_NE(out.find("Failed to load global options, so using defaults"), std::string::npos) << out;
    EXPECT_EQ(menu_options.volume, 100);
    EXPECT_EQ(menu_options.show_fps, 1);
    EXPECT_EQ(menu_options.transparencies, 1);
    EXPECT_EQ(menu_options.sound, 1);
}

TEST_F(DataFileFaults, ConfigKeepsItsOtherEntriesWhenAKeyChanges) {
    // The changed key stands between a comment, another key and a second section, so losing text
    // on either side of it shows.
    write_bytes(options() + "/config.ini", "; the user's note\n[general]\ntheme=blue\nlast_loaded=/old.sfc\n[other]\nx=1\n");
    EXPECT_TRUE(config_set_checked(CONFIG_LAST_LOADED, "/roms/New Game.sfc"));
    char value[256];
    config_get(CONFIG_THEME, value, sizeof value);
    EXPECT_STREQ(value, "blue");
    config_get(CONFIG_LAST_LOADED, value, sizeof value);
    EXPECT_STREQ(value, "/roms/New Game.sfc");
    const std::string text = read_text_file(options() + "/config.ini");
    EXPECT_NE(text.find("; the user's note"), std::string::npos);
    EXPECT_NE(text.find("x=1"), std::string::npos);
    // Both names are working files of a save; after a successful one neither may remain beside the
    // config file.
    EXPECT_FALSE(folder.exists("options/config.ini.new"));
    EXPECT_FALSE(folder.exists("options/config.ini.tmp"));
    // A missing file is created with the one key.
    std::remove((options() + "/config.ini").c_str());
    EXPECT_TRUE(config_set_checked(CONFIG_LAST_LOADED, "/roms/a.sfc"));
    config_get(CONFIG_LAST_LOADED, value, sizeof value);
    EXPECT_STREQ(value, "/roms/a.sfc");
}

TEST_F(DataFileFaults, BatteryRamIsSavedThroughASymbolicLinkToItsTarget) {
    load_cart_with_battery_ram("THROUGH THE LINK");
    ASSERT_EQ(mkdir((folder.path() + "/card").c_str(), 0777), 0);
    write_bytes(folder.path() + "/card/Game.srm", "old");
    const std::string link = folder.path() + "/sram/Game.srm";
    // A relative link target is resolved from the folder that holds the link: sram/ plus
    // ../card/Game.srm gives card/Game.srm.
    ASSERT_EQ(symlink("../card/Game.srm", link.c_str()), 0);
    ASSERT_EQ(save_battery_ram(memory, link.c_str()), 1);
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    // Renaming a finished temporary file onto the link's own path would turn the link into a
    // regular file and leave the target with its three old bytes.
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    const std::string saved = read_text_file(folder.path() + "/card/Game.srm");
    ASSERT_EQ(saved.size(), 2048u);
    EXPECT_EQ(saved.substr(0, 16), "THROUGH THE LINK");
    // The temporary file could lie beside the target or beside the link, so both folders are
    // checked.
    EXPECT_FALSE(folder.exists("card/Game.srm.tmp"));
    EXPECT_FALSE(folder.exists("sram/Game.srm.tmp"));
}

namespace {

// A small tmpfs of the test's own at a folder, unmounted on destruction.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& where) : where_(where) {
        mkdir(where.c_str(), 0777);
        // Mounting needs privileges that an ordinary user lacks. A failure is kept as text in
        // why_, so that the test can skip with a reason instead of failing.
        if (mount("kestrel-test", where.c_str(), "tmpfs", 0, "size=256k,mode=0777") == 0)
            mounted_ = true;
        else
            why_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
    }
    ~SmallFileSystem() {
        // MNT_DETACH takes the mount out of the tree even while something on it is still in use,
        // so the work folder can be removed afterwards.
        if (mounted_) umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // Fills every free block with one file.
    void fill() const {
        int fd = open((where_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        std::vector<char> block(4096, 'f');
        // Writes until the device refuses. With 256 KB and blocks of 4096 bytes that is at most 64
        // rounds; if the open failed, the loop does not run at all.
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
        }
        if (fd >= 0) close(fd);
    }
    bool remount_read_only() const {
        // Files must be written and closed before this call: a file still open for writing makes
        // the kernel refuse the change to read-only.
        return mount("kestrel-test", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
    }

private:
    std::string where_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace

TEST_F(DataFileFaults, AFullDeviceKeepsConfigOptionFilesAndBatteryRamWhole) {
    const std::string full = folder.path() + "/full";
    SmallFileSystem fs(full);
    if (!fs.mounted()) GTEST_SKIP() << fs.why() << "; the full-device case needs a file system of its own";
    // options_dir is a global that the option and config code reads, so it is pointed at the small
    // device only after the skip above and set back at the end.
    std::snprintf(options_dir, sizeof options_dir, "%s/options", full.c_str());
    ASSERT_EQ(mkdir(options_dir, 0777), 0);
    ASSERT_EQ(mkdir((full + "/sram").c_str(), 0777), 0);

    const std::string config = "[general]\ntheme=blue\nlast_loaded=/roms/Old.sfc\n";
    write_bytes(full + "/options/config.ini", config);
    std::memset(&menu_options, 0, sizeof menu_options);
    set_default_settings();
    // The file holds volume 42 and memory gets 7 before the save, so the comparison with record
    // tells the old file from a new or half-written one.
    menu_options.volume = 42;
    const std::string record = record_bytes(menu_options);
    write_bytes(full + "/options/menu.opt", record);
    write_bytes(full + "/sram/Game.srm", std::string(2048, 'S'));
    load_cart_with_battery_ram("NEW BATTERY RAM");
    // Filling comes last, because the three original files need free blocks themselves.
    fs.fill();

    std::string out = captured_run([&] {
        EXPECT_FALSE(config_set_checked(CONFIG_LAST_LOADED, std::string(3000, 'x').c_str()));
        menu_options.volume = 7;
        // 1 means failure here, as in load_data_file; save_battery_ram on the next line fails with
        // 0.
        EXPECT_EQ(save_data_file(options_dir, "menu", "opt", &menu_options, 64, 0), 1);
        EXPECT_EQ(save_battery_ram(memory, (full + "/sram/Game.srm").c_str()), 0);
    });
    EXPECT_EQ(read_text_file(full + "/options/config.ini"), config);
    EXPECT_EQ(read_text_file(full + "/options/menu.opt"), record);
    EXPECT_EQ(read_text_file(full + "/sram/Game.srm"), std::string(2048, 'S'));
    EXPECT_NE(out.find("Failed to write " + full + "/options/config.ini"), std::string::npos) << out;
    EXPECT_NE(out.find("Failed to write " + full + "/options/menu.opt"), std::string::npos) << out;
    EXPECT_NE(out.find("Could not save the battery RAM; the previous file was kept"), std::string::npos) << out;
    for (const char* left : {"/options/config.ini.new", "/options/config.ini.tmp", "/options/menu.opt.tmp",
                             "/sram/Game.srm.tmp"})
        EXPECT_NE(access((full + left).c_str(), F_OK), 0) << left;
    // The device is unmounted when fs goes out of scope, so the global must not keep a path on it.
    std::snprintf(options_dir, sizeof options_dir, "%s/options", folder.path().c_str());
}

TEST_F(DataFileFaults, AReadOnlyBatteryRamFolderKeepsTheOldFileAndSaysSo) {
    const std::string sram = folder.path() + "/ro";
    // Stays empty for an ordinary user; the last line of the test uses this to tell which way the
    // folder was made read-only.
    std::unique_ptr<SmallFileSystem> fs;
    if (geteuid() == 0) {
        // chmod does not stop root: a read-only file system of the test's own.
        fs.reset(new SmallFileSystem(sram));
        if (!fs->mounted()) GTEST_SKIP() << fs->why() << "; as root only a read-only mount makes a folder read-only";
        write_bytes(sram + "/Game.srm", std::string(2048, 'O'));
        ASSERT_TRUE(fs->remount_read_only());
    } else {
        ASSERT_EQ(mkdir(sram.c_str(), 0777), 0);
        write_bytes(sram + "/Game.srm", std::string(2048, 'O'));
        // Only the folder loses its write permission. The file could still be overwritten in
        // place, so the unchanged content below also shows that the save did not fall back to
        // that.
        ASSERT_EQ(chmod(sram.c_str(), 0555), 0);
    }
    load_cart_with_battery_ram("NEW");
    // Set after the cartridge load, so that the load cannot change it before the save is tried.
    cpu.sram_modified = 1;
    std::string out = captured_run([&] { EXPECT_EQ(save_battery_ram(memory, (sram + "/Game.srm").c_str()), 0); });
    EXPECT_EQ(read_text_file(sram + "/Game.srm"), std::string(2048, 'O'));
    EXPECT_NE(out.find("Could not save the battery RAM; the previous file was kept: " + sram + "/Game.srm"),
              std::string::npos)
        << out;
    // Clearing the flag after a failed save would mark the new contents as stored while the file
    // still holds the old ones.
    EXPECT_EQ(cpu.sram_modified, 1) << "still unsaved";
    // Gives the write permission back so that the file inside can be deleted with the work folder.
    if (!fs) chmod(sram.c_str(), 0777);
}
