// The S-DD1 packs: found in the image's folder by exact name, the index sorted
// by signed key, the data's size kept beside it, and freeing both.
#include "core/core_settings.h"
#include "core/frontend_hooks.h"
#include "core/memory_map.h"
#include "frontend/core_hooks.h"
#include "frontend/frontend_state.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Builds a small S-DD1 pack on disk, lets load_sdd1_packs find and sort it, and then frees it; the
// sort's comparison function is also tested alone. Index entries are 12 bytes, a key and two more
// words, stored with the low byte first, which this helper writes and get_le32 reads back on a
// host of any byte order. The loader works from the rom_dir and rom_title globals, so they are set
// before the call and emptied at the end.
void put_le32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The top byte is widened before its shift because 0x80 or more shifted by 24 does not fit a
// signed int; the lower three bytes always fit.
uint32_t get_le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

TEST(Sdd1Index, ComparesFirstWordAsSigned) {
    struct Case {
        uint32_t a, b;
        int sign;
    };
    // As signed words 0x80000000 is the lowest value and 0xFFFFFFFF is -1. The pair 0x7FFFFFFF and
    // 0x80000000 would catch a comparison by subtraction, whose result overflows.
    const Case cases[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {0x80000000, 1, -1}, {0x7FFFFFFF, 0x80000000, 1},
                          {0xFFFFFFFF, 0, -1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> a, b;
        put_le32(a, c.a);
        put_le32(b, c.b);
        int r = compare_sdd1_index_entries(a.data(), b.data());
        // Only the sign of the result matters to a sort, so any magnitude is reduced to -1, 0 or
        // 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << std::hex << c.a << " " << c.b;
    }
}

TEST(Sdd1Packs, LoadsFromTheImageFolderAndSorts) {
    char pattern[] = "/tmp/kestrel_sdd1_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::string pack = dir + "/sfa2sdd1";
    ASSERT_EQ(mkdir(pack.c_str(), 0777), 0);
    std::vector<uint8_t> index;
    for (uint32_t key : {0x30u, 0x10u, 0xFFFFFFF0u, 0x20u}) {
        put_le32(index, key);
        put_le32(index, key & 0xFF);
        put_le32(index, 0);
    }
    index.push_back(0xAA);  // a partial entry does not count
    FILE* f = std::fopen((pack + "/sdd1gfx.idx").c_str(), "wb");
    std::fwrite(index.data(), 1, index.size(), f);
    std::fclose(f);
    f = std::fopen((pack + "/sdd1gfx.dat").c_str(), "wb");
    std::fwrite("0123456789", 1, 10, f);
    std::fclose(f);

    std::strcpy(rom_dir, dir.c_str());
    std::strcpy(memory.rom_title, "STREET FIGHTER ALPHA2");
    // Starting from 1 lets the check below show that loading the pack switched it off.
    settings.sdd1_builtin_decoder = 1;
    load_sdd1_packs();
    EXPECT_EQ(settings.sdd1_builtin_decoder, 0);
    ASSERT_NE(memory.sdd1_pack_index, nullptr);
    ASSERT_NE(memory.sdd1_pack_data, nullptr);
    // The index file has 4 * 12 + 1 = 49 bytes, which makes four whole entries.
    EXPECT_EQ(memory.sdd1_pack_count, 4u);
    EXPECT_EQ(memory.sdd1_pack_data_size, 10u);
    EXPECT_EQ(std::memcmp(memory.sdd1_pack_data, "0123456789", 10), 0);
    // 0xFFFFFFF0 is -16 as a signed key and so comes first; an unsigned sort would put it last.
    const uint32_t sorted[] = {0xFFFFFFF0u, 0x10, 0x20, 0x30};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(get_le32(memory.sdd1_pack_index + 12 * i), sorted[i]) << i;

    free_sdd1_packs(memory);
    EXPECT_EQ(memory.sdd1_pack_index, nullptr);
    EXPECT_EQ(memory.sdd1_pack_data, nullptr);
    EXPECT_EQ(memory.sdd1_pack_data_size, 0u);
    EXPECT_EQ(memory.sdd1_pack_count, 0u) << "no count is left over freed entries";

    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    rom_dir[0] = 0;
    memory.rom_title[0] = 0;
}

}  // namespace
