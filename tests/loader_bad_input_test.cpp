// Outside input that reaches the loader: every bad file gets a clear message
// or a defined result, a failed load leaves no game behind, nothing crashes.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include "core/battery_ram.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "tests/support/cart_loading.h"

namespace {

// Loads a table of damaged, oversized, missing and odd inputs and checks the result, the printed
// message and the global memory and cpu state left behind. A table row holds a function that
// writes its input and returns the path; the main test loads a good cartridge first, then runs
// that function and the loader on its path. A failed load must leave the maps and game fields
// cleared. The last two tests check that bytes of an earlier load do not show through a shorter
// file.
class LoaderBadInput : public testing::Test {
protected:
    void SetUp() override { prepare_core_for_cartridge_tests(); }
    ScratchFolder folder;
};

// The input is made by a function, not stored as a path, because the table is static and built
// once, while the files have to be written during the test that loads them.
struct BadInput {
    const char* name;
    std::function<std::string()> make;  // writes the input, returns the path to load
    int result;                         // what load_rom_file returns
    const char* message;                // a line the load prints, or null
    uint32_t image_size;                // for loads that succeed (0: not checked)
};

// Adding i >> 13 raises the bytes by one per 8 KB. Without it the sequence would repeat every 256
// bytes and 8 KB blocks would be identical: with seed 1, b[0] is 1 and b[0x2000] is 2.
Bytes pattern(size_t size, uint8_t seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 31 + (i >> 13));
    return b;
}

std::string file_of(const std::string& name, const Bytes& bytes) {
    write_file(name, bytes);
    return name;
}

// Checks both maps as well as the game fields, since a block that still had an entry of the old
// game would let accesses reach it after the failed load.
bool no_game_left() {
    if (memory.rom_loaded || memory.loaded_rom_path[0] || memory.image_size || cpu.sram_mask) return false;
    for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
        if (handler_code_of(memory.read_map[b]) != MAP_NONE || handler_code_of(memory.write_map[b]) != MAP_NONE)
            return false;
    }
    return true;
}

const std::vector<BadInput>& bad_inputs() {
    static const std::vector<BadInput> cases = {
        {"empty file", [] { return file_of("empty.sfc", {}); }, 0, "ROM image is too small to be a cartridge.", 0},
        {"one byte", [] { return file_of("one.sfc", {0x42}); }, 0, "too small", 0},
        {"511 bytes", [] { return file_of("b511.sfc", pattern(511, 1)); }, 0, "too small", 0},
        {"512 bytes", [] { return file_of("b512.sfc", pattern(512, 2)); }, 0, "too small", 0},
        {"a header and a little", [] { return file_of("b612.sfc", pattern(512 + 100, 3)); }, 0, "too small",
         0},
        {"8191 bytes", [] { return file_of("b8191.sfc", pattern(8191, 4)); }, 0, "too small", 0},
        {"a folder",
         [] {
             mkdir("folder.sfc", 0755);
             return std::string("folder.sfc");
         },
         0, "ROM image is not a regular file.", 0},
        {"a missing file", [] { return std::string("missing.sfc"); }, 0, nullptr, 0},
        {"a path too long", [] { return std::string(5000, 'p'); }, 0, "ROM image path is too long.", 0},
        {"over 6 MB", [] { return file_of("huge.sfc", pattern(0x600000 + 0x12345, 5)); }, 1,
         "ROM image is larger than 6 MB; the rest was ignored.", 0x600000},
        {"truncated image",
         [] {
             // The cut falls 0x123 bytes past a multiple of 8 KB, and the expected size 0x4C000
             // leaves that rest out. The header at 0x7FB0 survives, but its checksum was made for
             // 0x80000 bytes.
             HeaderFields fields;
             fields.size = 0x80000;
             Bytes image = make_cart_image(fields);
             image.resize(0x4C123);
             return file_of("cut.sfc", image);
         },
         1, "[bad checksum]", 0x4C000},
        {"series with a missing piece",
         [] {
             file_of("part.1", pattern(0x40000, 6));
             file_of("part.3", pattern(0x40000, 7));
             return std::string("part.1");
         },
         1, nullptr, 0x40000},
        {"series with an oversized piece",
         [] {
             // Two pieces of 4 MB make 8 MB; only 2 MB of the second fit under the 6 MB limit.
             file_of("big.1", pattern(0x400000, 8));
             file_of("big.2", pattern(0x400000, 9));
             return std::string("big.1");
         },
         1, "larger than 6 MB", 0x600000},
        {"corrupt zip", [] { return file_of("broken.zip", pattern(5000, 10)); }, 0, "zip archive", 0},
        {"zip cut in half",
         [] {
             // A zip keeps its central directory at the end, so dropping the second half removes
             // the list of members.
             write_zip("half.zip", {{"game.sfc", pattern(0x40000, 11)}});
             Bytes zip = read_file("half.zip");
             zip.resize(zip.size() / 2);
             return file_of("half.zip", zip);
         },
         0, "zip archive", 0},
        {"zip with only an empty member",
         [] {
             write_zip("nothing.zip", {{"empty.sfc", {}}});
             return std::string("nothing.zip");
         },
         0, "No ROM image found in the zip archive.", 0},
        {"empty zip",
         [] {
             write_zip("none.zip", {});
             return std::string("none.zip");
         },
         0, "zip archive", 0},
        {"zip whose ROM is over 6 MB",
         [] {
             // 0x600201 is 6 MB plus 513 bytes, one more than a full-size image with a 512-byte
             // copier header. A plain file over the limit is cut and loaded, but this member is
             // passed over.
             write_zip("huge.zip", {{"huge.sfc", Bytes(0x600201, 0x33)}});
             return std::string("huge.zip");
         },
         0, "No ROM image found in the zip archive.", 0},
        {"zip series with an oversized piece",
         [] {
             write_zip("series.zip", {{"g.1", Bytes(0x400000, 1)}, {"g.2", Bytes(0x400000, 2)}});
             return std::string("series.zip");
         },
         1, "larger than 6 MB", 0x600000},
        {"zip series with a missing piece",
         [] {
             write_zip("gap.zip", {{"g.1", Bytes(0x40000, 1)}, {"g.3", Bytes(0x40000, 2)}});
             return std::string("gap.zip");
         },
         1, nullptr, 0x40000},
        {"IPS record past the image end",
         [] {
             // One record of 2 bytes at offset 0x5FFFFF: the second byte would land at 0x600000,
             // just past the 6 MB limit. The image must keep its size of 0x40000.
             Bytes ips = {'P', 'A', 'T', 'C', 'H', 0x5F, 0xFF, 0xFF, 0x00, 0x02, 1, 2, 'E', 'O', 'F'};
             file_of("ipsend.ips", ips);
             return file_of("ipsend.sfc", pattern(0x40000, 12));
         },
         1, nullptr, 0x40000},
        {"IPS record cut short",
         [] {
             // The record at 0x1000 announces 16 bytes, but the patch ends after two and has no
             // EOF mark.
             Bytes ips = {'P', 'A', 'T', 'C', 'H', 0x00, 0x10, 0x00, 0x00, 0x10, 1, 2};
             file_of("ipscut.ips", ips);
             return file_of("ipscut.sfc", pattern(0x40000, 13));
         },
         1, nullptr, 0x40000},
        {"IPS truncation below the header shift",
         [] {
             // The three bytes after EOF give a truncated length of 0x100. Less the 512-byte
             // copier header it would be negative, so the expected size stays 0x40000.
             Bytes ips = {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0x00, 0x01, 0x00};
             file_of("ipstrunc.ips", ips);
             return file_of("ipstrunc.sfc", pattern(0x40000 + 512, 14));
         },
         1, "Found ROM file header (and ignored it).", 0x40000},
        {"IPS truncation to nothing",
         [] {
             // The length after EOF is 16 here and the file has no copier header, so the cut
             // applies and too little is left to load.
             Bytes ips = {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0x00, 0x00, 0x10};
             file_of("ipszero.ips", ips);
             return file_of("ipszero.sfc", pattern(0x40000, 15));
         },
         0, "too small", 0},
        {"blank header title",
         [] {
             HeaderFields fields;
             fields.title = std::string(21, ' ');
             return file_of("blank.sfc", make_cart_image(fields));
         },
         1, "\"\" [checksum ok]", 0x80000},
        {"all-0xFF header",
         [] {
             Bytes image = pattern(0x80000, 16);
             std::memset(image.data() + 0x7FB0, 0xFF, 0x50);
             std::memset(image.data() + 0xFFB0, 0xFF, 0x50);
             return file_of("ff.sfc", image);
         },
         1, "\"?????????????????????\"", 0x80000},
        {"RAM-size code 8",
         [] {
             HeaderFields fields;
             fields.sram_size_code = 8;
             return file_of("ram8.sfc", make_cart_image(fields));
         },
         1, "S-RAM: 128Kb", 0x80000},
        {"RAM-size code 0xFF",
         [] {
             HeaderFields fields;
             fields.sram_size_code = 0xFF;
             return file_of("ramff.sfc", make_cart_image(fields));
         },
         1, "S-RAM: Corrupt", 0x80000},
    };
    return cases;
}

}  // namespace

TEST_F(LoaderBadInput, EachInputGivesItsResultAndNoCrash) {
    Bytes good = make_cart_image(HeaderFields());
    for (const BadInput& c : bad_inputs()) {
        SCOPED_TRACE(c.name);
        // A game is loaded before each input, so that nothing of it may survive a failure.
        ASSERT_EQ(load_image_file(good, "previous.sfc").result, 1);
        std::string path = c.make();
        LoadOutcome outcome = load_path(path);
        EXPECT_EQ(outcome.result, c.result) << outcome.output;
        if (c.message) {
            EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
        }
        if (c.result == 0) {
            EXPECT_TRUE(no_game_left());
        } else {
            EXPECT_EQ(memory.rom_loaded, 1);
            if (c.image_size) {
                EXPECT_EQ(memory.image_size, c.image_size);
            }
            // The mask must stay inside the S-RAM buffer even for the size codes 8 and 0xFF.
            EXPECT_LE(cpu.sram_mask, SRAM_BUFFER_SIZE - 1);
        }
    }
}

TEST_F(LoaderBadInput, ASmallImageDoesNotDependOnThePreviousGame) {
    // The bytes a small image leaves unread must not decide its layout.
    HeaderFields hi;
    hi.hirom = true;
    hi.map_mode = 0x21;
    hi.size = 0x100000;
    ASSERT_EQ(load_image_file(make_cart_image(hi), "big.sfc").result, 1);
    ASSERT_EQ(memory.hirom, 1);
    // The image ends at 0x7FFF, so 0xFFD5, the map mode byte of a HiROM header, lies past it. It
    // has to read 0, not the 0x21 of the previous game.
    Bytes small(0x8000, 0);
    ASSERT_EQ(load_image_file(small, "small.sfc").result, 1);
    EXPECT_EQ(memory.lorom, 1);
    EXPECT_EQ(memory.rom[0xFFD5], 0);
}

TEST_F(LoaderBadInput, BatteryRamFilesOfEveryOddLength) {
    HeaderFields fields;
    fields.sram_size_code = 3;
    ASSERT_EQ(load_image_file(make_cart_image(fields)).result, 1);
    for (size_t length : {size_t(0), size_t(1), size_t(8191), size_t(8193), size_t(8192 + 511), size_t(0x20000),
                          size_t(0x30000)}) {
        write_file("odd.srm", Bytes(length, 0x5C));
        EXPECT_EQ(load_battery_ram(memory, "odd.srm"), 1) << length;
        // Size code 3 means 8192 bytes of S-RAM. A file of 8191 bytes leaves the last one at the
        // 0x60 fill, one of 8193 loses its last byte, and an empty one still counts as loaded.
        size_t kept = std::min<size_t>(length, 8192);
        for (size_t i = 0; i < 8192; ++i) ASSERT_EQ(memory.sram[i], i < kept ? 0x5C : 0x60) << length << " " << i;
    }
    // A folder in the file's place is refused as a file that cannot be read.
    mkdir("folder.srm", 0755);
    EXPECT_EQ(load_battery_ram(memory, "folder.srm"), 0);
    // The last length in the loop left 0x5C here, so 0x60 shows that the fill is restored even
    // when the file is refused.
    EXPECT_EQ(memory.sram[0], 0x60);
}
