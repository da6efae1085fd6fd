// IPS patches: records, runs, the copier-header shift, the 6 MB bound,
// truncation, and the patch file found beside the working folder.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include "core/ips_patch.h"
#include "core/memory_map.h"
#include "tests/support/cart_loading.h"

namespace {

// Patch assembles the bytes of an IPS file through chained calls: the magic first, then records
// and runs, then end and, if wanted, a truncation length. The fixture writes those bytes to a
// temporary file, runs apply_ips_stream on memory.rom and returns the image length that comes out.
// The ROM buffer is filled with 0x11 beforehand, so a byte that still reads 0x11 was not patched.
// The last test takes the loader's route with a patch file on disk.
struct Patch {
    Bytes bytes;
    Patch() : bytes(5) { std::memcpy(bytes.data(), "PATCH", 5); }
    // Layout is a 3-byte offset, a 2-byte size and the data. The data must not be empty, since
    // size 0 marks a run, and must not exceed 0xFFFF bytes, since put keeps only the low 16 bits
    // of the size.
    Patch& record(uint32_t offset, const Bytes& data) {
        put(offset, 3);
        put(static_cast<uint32_t>(data.size()), 2);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    // The zero in the size field tells the reader that a 2-byte length and a single fill byte
    // follow.
    Patch& run(uint32_t offset, uint32_t length, uint8_t value) {
        put(offset, 3);
        put(0, 2);
        put(length, 2);
        bytes.push_back(value);
        return *this;
    }
    Patch& end() {
        // These three bytes spell EOF in ASCII and stand where the next offset would be.
        put(0x454F46, 3);
        return *this;
    }
    // Only has its meaning directly after end(); earlier in the patch the three bytes would be
    // read as an offset.
    Patch& truncate(uint32_t length) {
        put(length, 3);
        return *this;
    }
    void put(uint32_t value, int count) {
        // Most significant byte first, as IPS requires: put(0x1234, 3) appends 00 12 34.
        for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
};

class IpsPatch : public testing::Test {
protected:
    void SetUp() override {
        prepare_core_for_cartridge_tests();
        std::memset(memory.rom, 0x11, MAX_ROM_SIZE);
    }
    int32_t apply(const Bytes& patch, int32_t total, bool header_dropped = false) {
        std::FILE* file = std::tmpfile();
        std::fwrite(patch.data(), 1, patch.size(), file);
        // Writing leaves the position at the end of the file, so without the rewind the patcher
        // would find nothing to read.
        std::rewind(file);
        apply_ips_stream(memory, header_dropped, &total, file);
        std::fclose(file);
        return total;
    }
};

}  // namespace

TEST_F(IpsPatch, EmptyPatchChangesNothing) {
    EXPECT_EQ(apply(Patch().end().bytes, 0x10000), 0x10000);
    EXPECT_EQ(memory.rom[0], 0x11);
}

TEST_F(IpsPatch, WrongMagicIsIgnored) {
    Patch p;
    p.bytes[0] = 'X';
    // The record itself is well formed, so only the damaged magic can keep it from being applied.
    p.record(0, {1, 2, 3}).end();
    EXPECT_EQ(apply(p.bytes, 0x10000), 0x10000);
    EXPECT_EQ(memory.rom[0], 0x11);
}

TEST_F(IpsPatch, RecordsAndRuns) {
    Patch p;
    // The run covers 0x2000 to 0x2003, which is why 0x2004 is checked for the old fill value.
    p.record(0x100, {1, 2, 3}).run(0x2000, 4, 0x77).end();
    EXPECT_EQ(apply(p.bytes, 0x10000), 0x10000);
    EXPECT_EQ(memory.rom[0xFF], 0x11);
    EXPECT_EQ(memory.rom[0x100], 1);
    EXPECT_EQ(memory.rom[0x102], 3);
    EXPECT_EQ(memory.rom[0x2003], 0x77);
    EXPECT_EQ(memory.rom[0x2004], 0x11);
}

TEST_F(IpsPatch, PatchesCanLengthenTheImage) {
    EXPECT_EQ(apply(Patch().record(0x20000, {9, 9}).end().bytes, 0x10000), 0x20002);
    // A run of length 0 writes nothing but raises the total to its offset.
    EXPECT_EQ(apply(Patch().run(0x30000, 0, 0x55).end().bytes, 0x10000), 0x30000);
    EXPECT_EQ(memory.rom[0x30000], 0x11);
}

TEST_F(IpsPatch, SixMegabyteBound) {
    Patch at_end;
    // 0x5FFFFE + 2 is exactly 0x600000, the largest end allowed.
    at_end.record(0x5FFFFE, {0xA, 0xB}).end();
    EXPECT_EQ(apply(at_end.bytes, 0x100000), 0x600000);
    EXPECT_EQ(memory.rom[0x5FFFFF], 0xB);
    Patch past;
    // The middle record would end at 0x600001, so none of it is written and patching stops there.
    // The record before it stays applied, the one after it is not reached, and 0x5FFFFF keeps the
    // 0xB from the previous patch.
    past.record(0x10, {1}).record(0x5FFFFF, {0xC, 0xD}).record(0x20, {2}).end();
    EXPECT_EQ(apply(past.bytes, 0x100000), 0x100000);
    EXPECT_EQ(memory.rom[0x10], 1);
    EXPECT_EQ(memory.rom[0x20], 0x11);
    EXPECT_EQ(memory.rom[0x5FFFFF], 0xB);
    Patch run_past;
    // 0x5FFFF0 + 0x11 is 0x600001, one byte too far, so even the part of the run that would fit is
    // left out.
    run_past.run(0x5FFFF0, 0x11, 0xEE).end();
    EXPECT_EQ(apply(run_past.bytes, 0x100000), 0x100000);
    EXPECT_EQ(memory.rom[0x5FFFF0], 0x11);
}

TEST_F(IpsPatch, RecordsCutShortStopPatching) {
    Patch p;
    p.record(0x40, {1, 2, 3, 4});
    // The size field still says 4 while only two data bytes remain; those two are written before
    // patching stops.
    p.bytes.resize(p.bytes.size() - 2);
    EXPECT_EQ(apply(p.bytes, 0x10000), 0x10000);
    EXPECT_EQ(memory.rom[0x40], 1);
    EXPECT_EQ(memory.rom[0x41], 2);
    EXPECT_EQ(memory.rom[0x42], 0x11);
    Patch q;
    q.record(0x50, {1});
    q.bytes.push_back(0x00);  // half an offset
    EXPECT_EQ(apply(q.bytes, 0x10000), 0x10000);
    EXPECT_EQ(memory.rom[0x50], 1);
}

TEST_F(IpsPatch, CopierHeaderShiftsOffsets) {
    // The patch was made for a file with 0x200 extra bytes in front, so 0x8200 lands at 0x8000.
    EXPECT_EQ(apply(Patch().record(0x8200, {0x42}).end().bytes, 0x10000, true), 0x10000);
    EXPECT_EQ(memory.rom[0x8000], 0x42);
    // A record inside the copier header only writes its part in the image.
    memory.rom[-1] = 0x5A;
    // The record covers 0x1FE to 0x201, and only its last two bytes fall in the image, at 0 and 1.
    // The run covers 0x100 to 0x201 and comes later, so it overwrites both with 0x99 and ends just
    // before index 2.
    apply(Patch().record(0x1FE, {1, 2, 3, 4}).run(0x100, 0x102, 0x99).end().bytes, 0x10000, true);
    EXPECT_EQ(memory.rom[0], 0x99);
    EXPECT_EQ(memory.rom[1], 0x99);
    EXPECT_EQ(memory.rom[2], 0x11);
    EXPECT_EQ(memory.rom[-1], 0x5A);  // the register file before the image is untouched
}

TEST_F(IpsPatch, TruncationLength) {
    EXPECT_EQ(apply(Patch().end().truncate(0x8000).bytes, 0x10000), 0x8000);
    // A length above the current total is ignored: truncation can shorten the image but not extend
    // it.
    EXPECT_EQ(apply(Patch().end().truncate(0x20000).bytes, 0x10000), 0x10000);
    EXPECT_EQ(apply(Patch().end().truncate(0x8200).bytes, 0x10000, true), 0x8000);
    // Below the header shift the length would be negative: ignored.
    EXPECT_EQ(apply(Patch().end().truncate(0x100).bytes, 0x10000, true), 0x10000);
    Patch partial = Patch().end();
    // A single byte of the 3-byte length is not enough, so the total stays as it was.
    partial.bytes.push_back(0x00);
    EXPECT_EQ(apply(partial.bytes, 0x10000), 0x10000);
}

TEST_F(IpsPatch, LoaderAppliesThePatchNamedAfterTheImage) {
    ScratchFolder folder;
    HeaderFields fields;
    Bytes image = make_cart_image(fields);
    write_file("game.ips", Patch().record(0x1234, {0xDE, 0xAD}).end().truncate(0x40000).bytes);
    LoadOutcome outcome = load_image_file(image, "game.sfc");
    ASSERT_EQ(outcome.result, 1);
    EXPECT_EQ(memory.rom[0x1234], 0xDE);
    EXPECT_EQ(memory.rom[0x1235], 0xAD);
    EXPECT_EQ(memory.image_size, 0x40000u);
    EXPECT_EQ(memory.rom[0x40000], 0);  // cleared above the shortened image
    std::remove("game.ips");
    // With the patch file gone, the same image must load with its own byte at 0x1234, so no
    // patched data may survive from the load before.
    ASSERT_EQ(load_image_file(image, "game.sfc").result, 1);
    EXPECT_EQ(memory.rom[0x1234], image[0x1234]);
}
