// The public picture test ROMs, run headless for 120 frames with every frame
// drawn (pad-driven demos longer, with their keys), against their reference
// screenshots at 5-bit precision. A ROM that cannot match is listed with its
// reason and the match fraction it must at least keep.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/support/reference_picture.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"
#include "tools/rom_listing.h"

namespace {

// A ROM listed here is held to a lower bound instead of an exact match. The bound is a fraction
// from 0 to 1, while the test prints percentages, so 0.16 corresponds to a printed 16.00%.
struct KnownMismatch {
    const char* name;      // file name of the ROM
    double at_least;       // the fraction of matching pixels it keeps
    const char* reason;
};

// Entries are found by bare file name, so the folder plays no part. Because the check is a lower
// bound, a listed ROM that starts to match exactly still passes; its entry has to be taken out
// before exactness is demanded of it. The short reasons lean on the fuller one they name, which
// must stay in the table.
const KnownMismatch KNOWN[] = {
    {"RotZoom.sfc", 0.16,
     "an interactive demo: the reference shows a view the pad has rotated and zoomed; untouched, the program "
     "keeps the matrix unrotated (127, 0, 0, 127)"},
    {"RedSpace9BitHDMA.sfc", 0.56,
     "HDMA alternates the brightness between 15 and 14 line by line; the reference keeps the dimmed colours at "
     "8 bits (e.g. 232, 231), the brightness table rounds them to 5 bits"},
    {"Mode7HDMA.sfc", 0.75,
     "the wrapping mode 7 renderer keeps nine bits of scroll minus centre: on lines 64-119 (M7Y 448, V 0) "
     "1 - 448 = -447 becomes +65, so the lines show the map 512 rows from the console's, blocks instead of "
     "the trees"},
    {"HiColor128PerTileRow.sfc", 0.65,
     "sprite size code 6 is drawn with square 32x32/64x64 sprites, as the size table gives codes 5-7; the "
     "reference's rectangular 16x32/32x64 sprites cover other pixels"},
    {"DQ128PerTileRow.sfc", 0.60, "as HiColor128PerTileRow: sprite size code 6 is drawn square"},
    {"RGB_24bits_palette_color_test_chart128PerTileRow.sfc", 0.65,
     "as HiColor128PerTileRow: sprite size code 6 is drawn square"},
    {"lenna128PerTileRow.sfc", 0.60, "as HiColor128PerTileRow: sprite size code 6 is drawn square"},
    {"mandrill128PerTileRow.sfc", 0.59, "as HiColor128PerTileRow: sprite size code 6 is drawn square"},
    {"GSU2BPP256x128FillPoly.sfc", 0.59,
     "the demo starts a general DMA on channels 0 and 1 while channel 1 runs the HDMA that blanks the border "
     "lines through $2100; the transfer runs at once and to its end (a count of 0: 65536 bytes of ROM into "
     "$2100, some 380 lines of time), so the border and brightness lines are lost; on the console the "
     "channel's HDMA cuts that transfer short. Without that transfer every demo matches exactly, the "
     "192-line pixel demos to two lines"},
    {"GSU2BPP256x160FillPoly.sfc", 0.21, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU2BPP256x192FillPoly.sfc", 0.013, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU2BPP256x128PlotLine.sfc", 0.59, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU2BPP256x160PlotLine.sfc", 0.21, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU2BPP256x192PlotLine.sfc", 0.013, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU2BPP256x128PlotPixel.sfc", 0.59, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU2BPP256x160PlotPixel.sfc", 0.21, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU2BPP256x192PlotPixel.sfc", 0.013, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU4BPP256x160FillPoly.sfc", 0.21, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU4BPP256x192FillPoly.sfc", 0.013, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU4BPP256x160PlotLine.sfc", 0.21, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU4BPP256x192PlotLine.sfc", 0.013, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU4BPP256x160PlotPixel.sfc", 0.21, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
    {"GSU4BPP256x192PlotPixel.sfc", 0.013, "as GSU2BPP256x128FillPoly: the general DMA on the HDMA channel"},
};

// Demos that the pad drives or that animate: run with the keys and for the
// frames that bring them to their reference picture.
struct DrivenRom {
    const char* name;
    // Replaces the default run length of 120 frames.
    int frames;
    // Handed to the runner together with the keys as one key event.
    int from_frame;
    // Bit mask of pad keys; 0 presses nothing, for a ROM that needs just another frame count.
    uint32_t keys;
};

const DrivenRom DRIVEN[] = {
    {"MosaicMode3.sfc", 400, 10, 0x80000},  // R held grows the mosaic to its largest size
    {"StarWars.sfc", 262, 0, 0},            // the opening text has given way to the shrinking title logo
};

const DrivenRom* driven_rom(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The loop variable has to be a reference: the address returned points into the static table
    // and stays valid, where a copy would die with the loop.
    for (const DrivenRom& d : DRIVEN)
        if (name == d.name) return &d;
    // Null means no special treatment: the caller keeps 120 frames and adds no keys.
    return nullptr;
}

const KnownMismatch* known_mismatch(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const KnownMismatch& k : KNOWN)
        if (name == k.name) return &k;
    // Null makes the caller demand an exact match.
    return nullptr;
}

std::vector<std::string> listed_roms() {
    std::vector<std::string> roms;
    // The name filter searches the full path, so a folder containing PseudoHiRes would drop its
    // ROMs too.
    for (const char* folder : PICTURE_TEST_FOLDERS)
        for (const std::string& rom : public_test_roms(folder))
            if (rom.find("PseudoHiRes") == std::string::npos) roms.push_back(rom);
    return roms;
}

TEST(PublicPictureRoms, EachMatchesItsReference) {
    // The skip returns from the test, so a checkout without the ROMs reports it as skipped rather
    // than failed.
    if (!public_testroms_present()) GTEST_SKIP() << public_testroms_missing();
    const std::vector<std::string> roms = listed_roms();
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(roms.empty());
    for (const std::string& rom : roms) {
        SCOPED_TRACE(rom);
        // Built afresh for each ROM, so the keys pushed for a driven one don't carry over to the
        // next.
        RunnerOptions options = test_run_options();
        int frames = 120;
        if (const DrivenRom* d = driven_rom(rom)) {
            frames = d->frames;
            options.keys.push_back({d->from_frame, d->keys});
        }
        const RunResult run = run_rom(rom, frames, options);
        // These asserts end the whole test at the first ROM that fails to run, draw or load its
        // reference; the picture checks further down are expectations, so a mismatch lets the
        // remaining ROMs run.
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.drawn, frames);
        // Cuts four characters, the length of ".sfc": RotZoom.sfc is compared with RotZoom.png in
        // the same folder.
        const PictureMatch m = compare_with_reference(run, rom.substr(0, rom.size() - 4) + ".png");
        ASSERT_TRUE(m.loaded);
        // Printed before the check, so failing ROMs show their percentage as well. The + 1 skips
        // the slash after the root folder.
        std::printf("%-60s %6.2f%%\n", rom.substr(public_testroms_dir().size() + 1).c_str(), 100.0 * m.fraction());
        if (const KnownMismatch* k = known_mismatch(rom))
            EXPECT_GE(m.fraction(), k->at_least) << k->reason;
        else
            EXPECT_TRUE(m.exact()) << m.matching << " of " << m.compared << " pixels match";
    }
}

}  // namespace
