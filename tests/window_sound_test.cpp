// The program with "Sound: ON" on ALSA devices that the tests set up: a file
// device whose file is a pipe that this test drains at the sound's own rate
// (so the device paces the program), an injected underrun, and a card that
// does not exist. Skipped when Xvfb cannot start or a ROM is missing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/menu_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's default sound: 22050 Hz stereo, 16-bit.
constexpr double BYTES_PER_SECOND = 22050.0 * 4;
// Integer division comes first: 22050 / 60 gives 367 stereo pairs, so a frame is 1468 bytes, not
// 1470.
constexpr size_t FRAME_BYTES = 22050 / 60 * 4;

// The device end of the pipe: read at the sound's rate, as a card plays it.
class PipeDevice {
public:
    // A leftover file at the path would make mkfifo fail, so it is removed first. Without a pipe
    // no reader starts, and ok() tells the test.
    explicit PipeDevice(const std::string& path) : path_(path) {
        unlink(path.c_str());
        ok_ = mkfifo(path.c_str(), 0600) == 0;
        // Started in the body, once every field is initialised, because drain() uses fields
        // declared after reader_.
        if (ok_) reader_ = std::thread([this] { drain(); });
    }
    ~PipeDevice() {
        // Unblocks a reader that never saw a writer.
        if (!opened_.load()) {
            // O_NONBLOCK makes this open fail at once, instead of waiting, when nobody is reading.
            // When it succeeds, the close gives the reader end of file and drain() returns.
            int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        }
        // The thread writes to this object's fields, so it must end before they are destroyed. It
        // is not joinable when the pipe could not be made.
        if (reader_.joinable()) reader_.join();
        unlink(path_.c_str());
    }
    bool ok() const { return ok_; }
    // Can be polled while the reader runs, since it reads the atomic count and not data_.
    size_t bytes() const { return count_.load(); }
    // Waits for the writer to close the pipe.
    bool wait_closed(int seconds) {
        for (int i = 0; i < seconds * 50 && !closed_.load(); ++i) pause_ms(20);
        return closed_.load();
    }
    // Call after wait_closed() has returned true: data_ has no lock, and the store to closed_ is
    // what hands it over. Bytes are low first, so 0x34 0x12 becomes 0x1234; an odd last byte is
    // dropped.
    std::vector<int16_t> samples() const {
        std::vector<int16_t> s(data_.size() / 2);
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(data_[2 * i] | data_[2 * i + 1] << 8);
        return s;
    }
    // Time from the first read to the last, so the program's start-up is not counted. It is 0 with
    // fewer than two reads.
    double seconds_of_data() const { return std::chrono::duration<double>(last_ - first_).count(); }

private:
    void drain() {
        // Blocks until a writer opens the pipe. If the open fails, closed_ stays false and
        // wait_closed() runs to its limit.
        int fd = open(path_.c_str(), O_RDONLY);
        opened_.store(true);
        if (fd < 0) return;
        // A small pipe keeps the writer within a few frames of what was read.
        fcntl(fd, F_SETPIPE_SZ, 4096);
        uint8_t buffer[2048];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            // Zero means that the last writer has closed its end; an error ends the loop too.
            if (n <= 0) break;
            const auto now = Clock::now();
            if (data_.empty()) first_ = now;
            last_ = now;
            data_.insert(data_.end(), buffer, buffer + n);
            count_.store(data_.size());
            // How much sound has been taken beyond the time since the first read: 2048 bytes at
            // time 0 are about 23 ms ahead. Measuring from the first read keeps sleep errors from
            // adding up. During the sleep the pipe fills and the writer blocks, which is what
            // paces the program.
            const double ahead = data_.size() / BYTES_PER_SECOND - std::chrono::duration<double>(now - first_).count();
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
        close(fd);
        closed_.store(true);
    }

    std::string path_;
    bool ok_ = false;
    std::thread reader_;
    std::vector<uint8_t> data_;
    std::atomic<size_t> count_{0};
    std::atomic<bool> opened_{false};
    std::atomic<bool> closed_{false};
    Clock::time_point first_, last_;
};

// A failed ASSERT returns from this helper alone; the caller carries on with the test marked as
// failed.
void write_text(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// Sets ALSA_CONFIG_PATH for the programs started while it lives.
class AlsaConfig {
public:
    AlsaConfig(const std::string& path, const std::string& text) {
        write_text(path, text);
        const char* old = std::getenv("ALSA_CONFIG_PATH");
        had_ = old != nullptr;
        // Copied, because the setenv below may invalidate the pointer from getenv. had_ keeps an
        // unset variable apart from an empty one, so the destructor can restore either.
        if (had_) old_ = old;
        setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
    }
    ~AlsaConfig() {
        if (had_)
            setenv("ALSA_CONFIG_PATH", old_.c_str(), 1);
        else
            unsetenv("ALSA_CONFIG_PATH");
    }

private:
    bool had_ = false;
    std::string old_;
};

// The "!" replaces the existing default device instead of merging with it. The file plugin writes
// headerless samples to the pipe, and its null slave plays nothing, so the pipe alone holds the
// program back.
std::string pipe_config(const std::string& pipe) {
    return "pcm.!default { type file slave.pcm \"kestrel_silent\" file \"" + pipe + "\" format \"raw\" }\n"
           "pcm.kestrel_silent { type null }\n";
}

std::vector<int16_t> read_wav_samples(const std::string& path) {
    const std::string bytes = read_text_file(path);
    std::vector<int16_t> s;
    // The samples are taken to start after a 44-byte header; anything shorter counts as no sound.
    if (bytes.size() < 44) return s;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        s.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return s;
}

// From the first non-zero stereo pair on.
std::vector<int16_t> after_leading_silence(const std::vector<int16_t>& s) {
    // Steps by whole pairs so that left and right stay in place: 0 0 0 5 7 7 becomes 0 5 7 7.
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == 0 && s[i + 1] == 0) i += 2;
    return std::vector<int16_t>(s.begin() + static_cast<long>(i), s.end());
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct PacedRun {
    std::string log;
    int status;
    std::vector<int16_t> device;
    double seconds;
};

// The demo on the pipe device for about seconds of sound, ended by SIGTERM.
PacedRun run_on_pipe(const std::string& rom, double seconds, const char* underrun_at) {
    // The locals are destroyed in reverse order: the program goes first, then the ALSA setting,
    // the device and last the folder that holds the pipe.
    PacedRun run{};
    MenuWorkFolder folder;
    const std::string pipe = folder.path() + "/device.pcm";
    PipeDevice device(pipe);
    EXPECT_TRUE(device.ok());
    AlsaConfig config(folder.path() + "/asound.conf", pipe_config(pipe));
    // The variable is set just long enough for the program to inherit it, so programs started
    // later do not get the underrun. Null means no underrun.
    if (underrun_at) setenv("KESTREL_TEST_UNDERRUN_AT", underrun_at, 1);
    {
        Program program(folder.path(), {rom});
        if (underrun_at) unsetenv("KESTREL_TEST_UNDERRUN_AT");
        const auto start = Clock::now();
        // For 4.0 seconds this waits for 352800 bytes. After 30 seconds it gives up, and the
        // program is stopped all the same.
        while (device.bytes() < seconds * BYTES_PER_SECOND && Clock::now() - start < std::chrono::seconds(30))
            pause_ms(20);
        kill(program.pid(), SIGTERM);
        run.status = program.wait_exit(15);
    }
    // Must come before samples() and seconds_of_data(), which read what the reader thread wrote.
    EXPECT_TRUE(device.wait_closed(10)) << "the device is closed when the program ends";
    run.log = read_text_file(folder.path() + "/program.log");
    run.device = device.samples();
    run.seconds = device.seconds_of_data();
    return run;
}

std::string demo_rom() { return public_testroms_dir() + "/SPC700/PlayBRRSample/PlayBRRSample.sfc"; }

void expect_same_sound_as_runner(const PacedRun& run, const std::string& rom) {
    MenuWorkFolder folder;
    const std::string wav = folder.path() + "/runner.wav";
    // 900 frames are about 15 seconds, well beyond the 3 or 4 seconds played on the device, so the
    // runner's sound should cover all that the device received.
    const std::string command = std::string(KESTREL_RUN_PATH) + " --no-draw --frames 900 --wav " + wav + " '" + rom +
                                "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Silence is cut from both sides because they need not begin with equally much of it.
    const std::vector<int16_t> expected = after_leading_silence(read_wav_samples(wav));
    const std::vector<int16_t> got = after_leading_silence(run.device);
    // Counted before the silence is cut: 22050 samples are 11025 stereo pairs.
    ASSERT_GT(run.device.size(), 22050u) << "the device received at least half a second";
    if (expected.empty()) {
        // A build whose sound processor does not run makes no sound at all.
        EXPECT_TRUE(got.empty()) << "the device received sound that the runner did not make";
        return;
    }
    ASSERT_LE(got.size(), expected.size());
    // got.size() stands for no difference. A mismatch is thus reported once, by its index, and not
    // for each sample after it.
    size_t first_difference = got.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i]) {
            first_difference = i;
            break;
        }
    EXPECT_EQ(first_difference, got.size()) << "the device's PCM equals the runner's WAV sample for sample";
}

TEST(WindowSound, DevicePacesTheProgramAndReceivesTheMixedSound) {
    const std::string missing = window_tools_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    XServer x;
    ASSERT_TRUE(x.running());
    const PacedRun run = run_on_pipe(demo_rom(), 4.0, nullptr);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(count_of(run.log, "No sound device"), 0u) << run.log;
    EXPECT_EQ(count_of(run.log, "Thread is dead"), 1u) << "the sound thread was joined on the stop request";
    // Frames sent against the time they took: the device set the pace.
    const double frames = static_cast<double>(run.device.size() * 2) / FRAME_BYTES;
    // Also keeps the division below away from zero.
    ASSERT_GT(run.seconds, 2.0);
    // 352800 bytes are about 240 frames, or 4 seconds at 60 a second; received over 4 seconds they
    // give a ratio near 1. A program running ahead of the device would give a larger one.
    EXPECT_NEAR(frames / 60.0 / run.seconds, 1.0, 0.1);
    expect_same_sound_as_runner(run, demo_rom());
}

TEST(WindowSound, InjectedUnderrunRecoversWithoutLosingASlot) {
    const std::string missing = window_tools_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    XServer x;
    ASSERT_TRUE(x.running());
    const PacedRun run = run_on_pipe(demo_rom(), 3.0, "90");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(count_of(run.log, "XRUN."), 1u) << run.log;
    EXPECT_EQ(count_of(run.log, "Sound output stopped"), 0u) << run.log;
    // A block lost or repeated in the recovery would shift the samples after it and show up as a
    // difference here.
    expect_same_sound_as_runner(run, demo_rom());
}

TEST(WindowSound, MissingCardFallsBackToTheClockAndExitsCleanly) {
    const std::string missing = window_tools_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    XServer x;
    ASSERT_TRUE(x.running());
    MenuWorkFolder folder;
    const std::string rom = read_text_file(test_rom_path("menu_picture.sfc"));
    ASSERT_FALSE(rom.empty());
    folder.write_file("picture.sfc", rom);
    // Must be in place before the program starts, since the program inherits the environment at
    // that moment.
    AlsaConfig config(folder.path() + "/asound.conf", "pcm.!default { type hw card 31 device 0 }\n");
    Program program(folder.path(), {"picture.sfc"});
    ASSERT_TRUE(program.find_window());
    pause_ms(1500);
    // The game runs paced by the clock: the menu key ends the run.
    program.key("a");
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    program.key("Up");
    ASSERT_TRUE(wait_until(program, highlighted("Exit Application")));
    program.key("Control_L");
    EXPECT_EQ(program.wait_exit(10), 0);
    // Read after the exit, so that the log is complete.
    const std::string log = read_text_file(folder.path() + "/program.log");
    EXPECT_EQ(count_of(log, "No sound device, so the game is paced by the clock"), 1u) << log;
    EXPECT_EQ(count_of(log, "ERROR: Can't open \"default\" PCM device."), 1u) << log;
}

}  // namespace
