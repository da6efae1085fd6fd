// The sample ring and the sound thread without a sound device: slot sizes,
// the order and wrap of the slots sent, the read index the main thread sees,
// a slot still being filled, a failing device, and stop and restart.
#include "frontend/sample_ring.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct SizeCase {
    uint32_t rate;
    bool stereo;
    uint32_t fps;
    uint16_t frames;
    uint16_t bytes;
};

class RingSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RingSizes, FramesBytesAndSlotSpacing) {
    const SizeCase& c = GetParam();
    sample_ring_prepare(c.rate, 16, c.stereo, c.fps);
    EXPECT_EQ(sound_ring.frame_frames, c.frames);
    EXPECT_EQ(sound_ring.frame_bytes, c.bytes);
    for (uint32_t k = 1; k < RING_SLOTS; ++k)
        EXPECT_EQ(reinterpret_cast<uint8_t*>(sound_ring.ring_slots[k]) -
                      reinterpret_cast<uint8_t*>(sound_ring.ring_slots[k - 1]),
                  2 * c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Rates, RingSizes,
                         ::testing::Values(SizeCase{44100, true, 50, 882, 3528}, SizeCase{22050, false, 60, 367, 734},
                                           SizeCase{32000, true, 60, 533, 2132}));

// What the fake device saw: the slot of each write (-1 for the silent
// stand-in) and the indices the main thread would have seen during it.
struct Seen {
    int slot;
    uint32_t read_index;
    uint32_t busy;
};

std::vector<Seen> seen;
size_t stop_after;
std::atomic<bool> fail_next;

int slot_number(const int16_t* slot) {
    for (uint32_t k = 0; k < RING_SLOTS; ++k)
        if (slot == sound_ring.ring_slots[k]) return static_cast<int>(k);
    return -1;
}

bool recording_writer(const int16_t* slot, uint32_t frames) {
    EXPECT_EQ(frames, sound_ring.frame_frames);
    seen.push_back({slot_number(slot), sound_ring.ring_read_index.load(), sample_ring_busy_slot()});
    // The thread tests the flag before each write: this write is the last.
    if (seen.size() >= stop_after) sound_ring.sound_thread_stop.store(1);
    return !fail_next.load();
}

void run_writes(size_t count) {
    seen.clear();
    stop_after = count;
    sound_thread_start(recording_writer);
    for (int i = 0; i < 500 && seen.size() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    sound_thread_finish();
}

TEST(SoundRing, SlotsGoOutInOrderAndWrap) {
    sample_ring_prepare(32000, 16, true, 60);
    sample_ring_publish(7);  // the main thread is filling slot 7
    run_writes(20);
    ASSERT_EQ(seen.size(), 20u);
    for (size_t i = 0; i < seen.size(); ++i) {
        const int k = static_cast<int>(i % RING_SLOTS);
        // A slot that the main thread is still filling goes out as silence.
        EXPECT_EQ(seen[i].slot, k == 7 ? -1 : k) << i;
        // While slot k is written, the read index is k + 1 and slot k is busy.
        EXPECT_EQ(seen[i].read_index, (k + 1) % RING_SLOTS) << i;
        EXPECT_EQ(seen[i].busy, static_cast<uint32_t>(k)) << i;
    }
}

TEST(SoundRing, StopAndRestartBeginAtSlotZeroWithSilence) {
    sample_ring_prepare(22050, 16, false, 60);
    sample_ring_publish(3);
    sound_ring.ring_slots[0][0] = 1234;
    run_writes(5);
    EXPECT_FALSE(sound_ring.sound_thread_handle.joinable());
    EXPECT_EQ(sound_ring.ring_read_index.load(), 0u);
    EXPECT_EQ(sound_ring.ring_slots[0][0], 0);  // silenced once the thread stopped
    run_writes(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].slot, 0);
    EXPECT_EQ(seen[2].slot, 2);
}

TEST(SoundRing, FailingDeviceEndsTheThreadAndSaysSo) {
    sample_ring_prepare(22050, 16, true, 60);
    sample_ring_publish(6);
    fail_next.store(true);
    seen.clear();
    stop_after = 1000;
    sound_thread_start(recording_writer);
    for (int i = 0; i < 500 && !sound_ring.output_failed.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(sound_ring.output_failed.load(), 1u);
    sound_thread_finish();
    fail_next.store(false);
    EXPECT_EQ(seen.size(), 1u);
    // The next set-up clears the failure.
    sample_ring_prepare(22050, 16, true, 60);
    EXPECT_EQ(sound_ring.output_failed.load(), 0u);
}

}  // namespace
