// The sample ring between the main thread, which mixes each frame into the
// next free slot, and the sound thread, which sends slot after slot to the
// sound device through a write function; its set-up, start and stop.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

constexpr uint32_t RING_SLOTS = 8;
// Room for one second of 44100 Hz stereo per slot.
constexpr uint32_t SAMPLE_RING_BYTES = 1411200;

// Sends frames frames of a slot to the device, blocking; false when the
// device failed for good (the thread then ends and the run goes on without it).
using SlotWriter = bool (*)(const int16_t* slot, uint32_t frames);

struct SampleRing {
    // The next slot the thread sends, advanced before each blocking write.
    std::atomic<uint32_t> ring_read_index;
    // The next slot the main thread fills: every other slot holds a whole frame.
    std::atomic<uint32_t> ring_write_published;
    std::atomic<uint32_t> sound_thread_stop;
    // Set by the thread when the device failed and it ended.
    std::atomic<uint32_t> output_failed;
    uint32_t period_frames;
    uint16_t frame_frames;  // frames per video frame
    uint16_t frame_bytes;   // bytes per video frame
    uint32_t channels;
    uint32_t slots_sent;
    int16_t* ring_slots[RING_SLOTS];
    SlotWriter writer;
    std::thread sound_thread_handle;
    int16_t sample_ring[SAMPLE_RING_BYTES / 2];
};

extern SampleRing sound_ring;

// Sizes the ring for a frame of rate / fps frames, silences every slot and
// places the slots 2 x frame_bytes apart.
void sample_ring_prepare(uint32_t rate, uint32_t bits, bool stereo, uint32_t fps);
// The slot the device is playing now, which the main thread must not fill.
inline uint32_t sample_ring_busy_slot() { return (sound_ring.ring_read_index.load() + RING_SLOTS - 1) % RING_SLOTS; }
// The main thread has filled every slot before index (the next one it fills).
inline void sample_ring_publish(uint32_t index) { sound_ring.ring_write_published.store(index); }
// Starts the sound thread over writer, unless one runs.
void sound_thread_start(SlotWriter writer);
// Stops and joins the thread, then silences the ring; the read index is 0 again.
void sound_thread_finish();
void sound_thread();
