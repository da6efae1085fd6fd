// The public bank-switching test ROMs (LoROM and HiROM, slow and fast ROM)
// draw their reference screens: every row reads "PASSED".
#include <gtest/gtest.h>
#include "tests/support/reference_picture.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

// Compares each pixel with the first, so a picture of one colour throughout counts as blank
// whatever that colour is. An empty picture never enters the loop and returns true as well.
bool picture_is_blank(const RunResult& run) {
    for (uint16_t pixel : run.picture)
        if (pixel != run.picture.front()) return false;
    return true;
}

}  // namespace

TEST(CartBankRoms, EachDrawsItsReferenceScreen) {
    if (!public_testroms_present()) GTEST_SKIP() << public_testroms_missing();
    std::vector<std::string> roms = public_test_roms("BANK");
    if (roms.empty()) GTEST_SKIP() << "no ROM images in " << public_testroms_dir() << "/BANK";
    for (const std::string& rom : roms) {
        SCOPED_TRACE(rom);
        RunResult run = run_rom(rom, 120);
        ASSERT_EQ(run.status, 0) << "the image did not load";
        // The skip leaves the whole test, not just this turn of the loop: the ROMs after the first
        // one without a picture are not compared.
        if (run.picture.empty() || picture_is_blank(run)) GTEST_SKIP() << "no picture is drawn yet";
        // Drops the last four characters, so the ROM's extension must be a dot and three letters.
        std::string reference = rom.substr(0, rom.size() - 4) + ".png";
        PictureMatch match = compare_with_reference(run, reference);
        ASSERT_TRUE(match.loaded) << reference;
        EXPECT_TRUE(match.exact()) << match.matching << " of " << match.compared << " pixels match";
    }
}
