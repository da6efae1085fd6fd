// The save-state file: every damaged, cut-off, foreign or future file is
// refused with its reason and leaves the machine exactly as it was; a save
// that cannot be written keeps the older slot file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "core/save_state.h"
#include "picture/ppu_state.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a little-endian word. The top byte is cast before the shift because a byte of 0x80 or more
// would not fit a signed int when shifted by 24.
uint32_t get32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The file's own CRC made right again, so that a test reaches the checks
// behind it.
void fix_crc(Bytes& b) {
    // The checksum covers the whole file with its own field at offset 20 taken as zero, so the
    // field is cleared before the sum is computed.
    put32(b, 20, 0);
    put32(b, 20, static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size()))));
}

// A section is a four-byte tag, a four-byte size and the payload. The size counts the payload
// only, which therefore starts at head + 8.
struct Section {
    std::string tag;
    size_t head;  // offset of its tag
    uint32_t size;
};

// Walks the sections from the end of the 44-byte header, stepping over 8 + size bytes each time.
// The sizes are taken as they stand, so it expects a well-formed file; the tests pass it the good
// one.
std::vector<Section> sections_of(const Bytes& b) {
    std::vector<Section> out;
    size_t pos = 44;
    while (pos + 8 <= b.size()) {
        const uint32_t size = get32(b, pos + 4);
        out.push_back({std::string(b.begin() + pos, b.begin() + pos + 4), pos, size});
        pos += 8 + size;
    }
    return out;
}

// Each test starts from a running game and its saved image in good. The tests alter copies of that
// image and compare whole images to see whether the machine changed.
class SaveStateFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A game running with picture, DMA and sound state of its own.
        run_rom(test_rom_path("raster_split.sfc"), 17);
        ASSERT_TRUE(memory.rom_loaded);
        char message[SAVE_STATE_MESSAGE];
        ASSERT_TRUE(build_machine_state(good, message, sizeof message)) << message;
    }

    // Builds an image of the machine as it is now. Two equal images mean equal state in everything
    // the file records.
    Bytes current() {
        Bytes b;
        char message[SAVE_STATE_MESSAGE];
        EXPECT_TRUE(build_machine_state(b, message, sizeof message));
        return b;
    }

    // Refused, with the reason expected, and the machine untouched.
    void expect_refused(const Bytes& file, const char* reason, const std::string& what) {
        const Bytes before = current();
        char message[SAVE_STATE_MESSAGE] = "";
        EXPECT_FALSE(apply_machine_state(file.data(), file.size(), message, sizeof message)) << what;
        EXPECT_NE(std::strstr(message, "State not loaded: "), nullptr) << what << ": " << message;
        // An empty reason is found in any message, so callers pass "" where the wording depends on
        // the place of the fault.
        EXPECT_NE(std::strstr(message, reason), nullptr) << what << ": " << message;
        EXPECT_TRUE(current() == before) << what << ": the machine changed";
    }

    Bytes good;
};

TEST_F(SaveStateFile, TheGoodFileLoadsAndGivesTheSameState) {
    char message[SAVE_STATE_MESSAGE];
    // Moves the machine away from the saved state, since loading the state it already has would
    // prove nothing.
    run_frame();
    ASSERT_FALSE(current() == good);
    ASSERT_TRUE(apply_machine_state(good.data(), good.size(), message, sizeof message)) << message;
    EXPECT_TRUE(current() == good);
}

TEST_F(SaveStateFile, EveryCutIsRefused) {
    // The fixed cuts lie around the 44-byte header: an empty file, one ending inside the header,
    // one of exactly the header, one a byte longer, and one lacking only its last byte.
    std::vector<size_t> cuts = {0, 7, 43, 44, 45, good.size() - 1};
    for (const Section& s : sections_of(good)) {
        // Four cuts per section: before the tag, between tag and size, before the payload and in
        // the middle of the payload.
        cuts.push_back(s.head);
        cuts.push_back(s.head + 4);
        cuts.push_back(s.head + 8);
        cuts.push_back(s.head + 8 + s.size / 2);
    }
    for (size_t cut : cuts) {
        Bytes b(good.begin(), good.begin() + cut);
        // With its length and CRC made to agree, the cut reaches the section walk.
        if (b.size() >= 44) {
            // The length is written before the CRC is made right, because the CRC covers it.
            put32(b, 16, static_cast<uint32_t>(b.size()));
            fix_crc(b);
        }
        expect_refused(b, "", "cut at " + std::to_string(cut));
    }
}

TEST_F(SaveStateFile, AFlippedByteInEverySectionIsRefused) {
    for (const Section& s : sections_of(good)) {
        for (size_t at : {s.head, s.head + 5, s.head + 8 + s.size / 3}) {
            Bytes b = good;
            // XOR with a non-zero value always changes the byte. The CRC is left alone, so a hit
            // in the tag, the size or the payload must be reported as damage before the sections
            // are interpreted.
            b[at] ^= 0x5A;
            expect_refused(b, "damaged", s.tag + " byte " + std::to_string(at));
        }
    }
}

TEST_F(SaveStateFile, HeaderFaultsGiveTheirReasons) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"magic", 0, 0x54534554, "not a state file"},
        {"future version", 8, SAVE_STATE_VERSION + 1, "newer version"},
        {"old version", 8, 0, "unknown format version"},
        {"another game", 12, 0x12345678, "another game"},
        {"length", 16, 12, "cut off or too long"},
        {"chips", 24, 0x3F, "other machine settings"},
        {"line length", 28, 1364, "other machine settings"},
        {"section count", 36, 100000, "too many sections"},
        {"one section too many", 36, 0, ""},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        // The real section count is known only at run time, so a value of 0 at offset 36 stands
        // for that count plus one.
        put32(b, c.at, c.at == 36 && c.value == 0 ? get32(good, 36) + 1 : c.value);
        // With the CRC made right the file reaches the check the case names. The wrong magic is
        // refused without that, so its CRC can stay as it is.
        if (c.at != 0) fix_crc(b);
        expect_refused(b, c.reason, c.what);
    }
    Bytes wrong_crc = good;
    put32(wrong_crc, 20, get32(good, 20) ^ 1);
    expect_refused(wrong_crc, "damaged", "wrong CRC");
}

// Fields that index or count, made absurd with the CRC made right: each is
// caught by the check of its section.
TEST_F(SaveStateFile, AbsurdFieldsAreRefused) {
    struct Case {
        const char* tag;
        size_t offset;  // in the section's payload
        uint8_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"PPU ", 0, 9, "background mode"},
        {"PPUQ", 3, 0x7F, "too many queued"},
        {"MAPS", 0, 200, "handler code"},
        {"MAPS", 1, 9, "outside every buffer"},
        {"MAPS", 5, 0x7F, "outside every buffer"},
        {"CPU ", 11, 0xFF, "status word"},
        {"VOIC", 14, 0xEE, "echo position"},
        {"VOIC", 33, 0x7F, "unknown envelope state"},
    };
    const std::vector<Section> list = sections_of(good);
    for (const Case& c : cases) {
        Bytes b = good;
        bool found = false;
        for (const Section& s : list)
            if (s.tag == c.tag) {
                // The 8 steps over the tag and the size, since the offsets in the table count from
                // the start of the payload.
                b[s.head + 8 + c.offset] = c.value;
                found = true;
            }
        // Without this stop, a tag that is no longer written would leave the file unchanged, and
        // the case would fail only with a puzzling successful load.
        ASSERT_TRUE(found) << c.tag;
        fix_crc(b);
        expect_refused(b, c.reason, std::string(c.tag) + " at " + std::to_string(c.offset));
    }
}

TEST_F(SaveStateFile, SectionsOutOfOrderTwiceMissingOrUnknown) {
    const std::vector<Section> list = sections_of(good);
    // An unknown section is skipped.
    Bytes extra = good;
    // A complete section of 12 bytes: tag ZZZZ, size 4 in little-endian order and four bytes of
    // payload.
    const uint8_t later[12] = {'Z', 'Z', 'Z', 'Z', 4, 0, 0, 0, 1, 2, 3, 4};
    extra.insert(extra.end(), later, later + 12);
    // Adding a section means updating the total length at 16 and the count at 36, then the CRC
    // last because it covers both. The edits below follow the same order.
    put32(extra, 16, static_cast<uint32_t>(extra.size()));
    put32(extra, 36, get32(good, 36) + 1);
    fix_crc(extra);
    char message[SAVE_STATE_MESSAGE];
    EXPECT_TRUE(apply_machine_state(extra.data(), extra.size(), message, sizeof message)) << message;
    // A known one twice, or one left out.
    const Section& first = list[0];
    Bytes twice = good;
    // Copies the first section whole, 8 + size bytes, behind the last one, so both copies are
    // valid and only the repetition can be refused.
    twice.insert(twice.end(), good.begin() + first.head, good.begin() + first.head + 8 + first.size);
    put32(twice, 16, static_cast<uint32_t>(twice.size()));
    put32(twice, 36, get32(good, 36) + 1);
    fix_crc(twice);
    expect_refused(twice, "twice", "a section twice");
    Bytes missing = good;
    missing.erase(missing.begin() + first.head, missing.begin() + first.head + 8 + first.size);
    put32(missing, 16, static_cast<uint32_t>(missing.size()));
    put32(missing, 36, get32(good, 36) - 1);
    fix_crc(missing);
    expect_refused(missing, "missing", "a section left out");
    // A section whose size claims more than its records.
    Bytes longer = good;
    // One byte is added at the end of the payload and the size is raised to match. The walk still
    // lands on the next tag, so only the check of the section's own records can notice it.
    longer.insert(longer.begin() + first.head + 8 + first.size, 0);
    put32(longer, first.head + 4, first.size + 1);
    put32(longer, 16, static_cast<uint32_t>(longer.size()));
    fix_crc(longer);
    expect_refused(longer, "longer than its records", "a padded section");
}

TEST_F(SaveStateFile, TheGameRunsOnAsWithoutTheAttempt) {
    const Bytes start = current();
    run_frame();
    run_frame();
    // The reference: the state two frames after start, reached with no loading in between.
    const Bytes untouched = current();
    char message[SAVE_STATE_MESSAGE];
    ASSERT_TRUE(apply_machine_state(start.data(), start.size(), message, sizeof message));
    Bytes bad = start;
    // One flipped bit in the middle, with the CRC left alone, is enough to have the file refused.
    bad[bad.size() / 2] ^= 1;
    EXPECT_FALSE(apply_machine_state(bad.data(), bad.size(), message, sizeof message));
    run_frame();
    run_frame();
    // Comparing after two more frames goes further than comparing at once: it also shows state
    // that a refused load disturbed outside the file, if it steers the frames that follow.
    EXPECT_TRUE(current() == untouched);
}

TEST_F(SaveStateFile, MissingFileAndAFolderAreRefused) {
    char message[SAVE_STATE_MESSAGE];
    EXPECT_FALSE(load_machine_state("no_such_state.sv0", message, sizeof message));
    EXPECT_STREQ(message, "State not loaded: no such file");
    // Opening a folder for reading can succeed on Linux, so it needs a refusal of its own and is
    // not covered by the missing-file case.
    EXPECT_FALSE(load_machine_state(".", message, sizeof message));
    EXPECT_STREQ(message, "State not loaded: not a regular file");
}

TEST_F(SaveStateFile, AFailedSaveKeepsTheOldSlot) {
    const char* path = "failed_save.sv3";
    std::ofstream(path, std::ios::binary) << "older state";
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. When it
    // is ignored, the write fails with an error that the save can report.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered, so the process may raise it again afterwards without special
    // rights.
    small.rlim_cur = 65536;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    char message[SAVE_STATE_MESSAGE];
    const bool saved = save_machine_state(path, message, sizeof message);
    // The limit and the signal handler are put back before any check, so a failing check cannot
    // leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_STREQ(message, "State not saved: the file could not be written");
    std::ifstream f(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()), "older state");
    // The temporary file beside the slot must be gone as well after the failure.
    EXPECT_NE(access("failed_save.sv3.tmp", F_OK), 0);
    std::remove(path);
}

TEST_F(SaveStateFile, SavedFileLoadsBack) {
    const char* path = "saved_back.sv1";
    char message[SAVE_STATE_MESSAGE];
    ASSERT_TRUE(save_machine_state(path, message, sizeof message)) << message;
    // Changes the machine between saving and loading, so that equality with good can come only
    // from the file.
    run_frame();
    ASSERT_TRUE(load_machine_state(path, message, sizeof message)) << message;
    EXPECT_STREQ(message, "State loaded");
    EXPECT_TRUE(current() == good);
    std::remove(path);
}

}  // namespace
