// Start-up defaults of the core settings record.
#include <gtest/gtest.h>
#include "core/core_settings.h"

// Spoils has_sa1 and h_max first, so the expected values can only appear if set_core_defaults
// overwrites old ones; hblank_start_for is checked apart from it.
TEST(CoreSettings, StartUpDefaults) {
    settings.has_sa1 = 1;
    settings.h_max = 5;
    set_core_defaults();
    EXPECT_EQ(settings.h_max, 1368u);
    EXPECT_EQ(settings.hblank_start, 1024u);
    EXPECT_EQ(settings.cycles_percent, 100u);
    EXPECT_EQ(settings.fast_sound_core, 1);
    EXPECT_EQ(settings.sample_rate, 22050u);
    EXPECT_EQ(settings.idle_loop_skip, 1);
    EXPECT_EQ(settings.idle_skip_allowed, 1);
    EXPECT_EQ(settings.apply_speed_hacks, 1);
    EXPECT_EQ(settings.has_sa1, 0);
    EXPECT_EQ(settings.pal_timing, 0);
    EXPECT_EQ(settings.sound_mode, 0);
}

// Both results fit length * 1024 / 1368 in whole numbers: 1778 gives 1330.9, cut down to 1330.
TEST(CoreSettings, HblankFollowsLineLength) {
    EXPECT_EQ(hblank_start_for(1368), 1024u);
    EXPECT_EQ(hblank_start_for(1778), 1330u);
}
