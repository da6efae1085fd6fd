// The sample ring and the sound thread's loop. The two threads share only
// the atomic indices and flags; a slot's samples are read by the thread only
// after the main thread has published it whole.
#include "frontend/sample_ring.h"
#include <cstdio>
#include <cstring>
#include <signal.h>

SampleRing sound_ring;

void sample_ring_prepare(uint32_t rate, uint32_t bits, bool stereo, uint32_t fps) {
    SampleRing& r = sound_ring;
    std::memset(r.sample_ring, 0, sizeof r.sample_ring);
    const uint32_t frames = rate / (fps ? fps : 60);
    const uint32_t shift = (bits == 16 ? 1 : 0) + (stereo ? 1 : 0);
    r.frame_frames = static_cast<uint16_t>(frames);
    r.frame_bytes = static_cast<uint16_t>(frames << shift);
    r.channels = stereo ? 2 : 1;
    std::printf("samples per frag: %i, %i bytes\n", static_cast<int>(r.frame_frames), static_cast<int>(r.frame_bytes));
    for (uint32_t k = 0; k < RING_SLOTS; ++k)
        r.ring_slots[k] = r.sample_ring + k * r.frame_bytes;  // 2 x frame_bytes bytes apart
    r.ring_read_index.store(0);
    r.output_failed.store(0);
    r.slots_sent = 0;
}

// One frame of silence for a slot that the main thread is still filling.
static const int16_t* silent_slot() {
    static const int16_t silence[2 * 44100 / 50] = {};
    return silence;
}

void sound_thread() {
    SampleRing& r = sound_ring;
    while (!r.sound_thread_stop.load()) {
        const uint32_t k = r.ring_read_index.load();
        r.ring_read_index.store((k + 1) % RING_SLOTS);
        // The slot the main thread fills now is not whole yet: the device
        // gets silence rather than half a frame (it plays the slot next lap).
        const int16_t* slot = r.ring_write_published.load() == k ? silent_slot() : r.ring_slots[k];
        if (!r.writer(slot, r.frame_frames)) {
            r.output_failed.store(1);
            return;
        }
        r.slots_sent += 1;
    }
}

static void run_sound_thread() {
    // Stop signals go to the main thread, which ends the run.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    sound_thread();
}

void sound_thread_start(SlotWriter writer) {
    SampleRing& r = sound_ring;
    if (r.sound_thread_handle.joinable()) return;
    r.writer = writer;
    r.sound_thread_stop.store(0);
    r.sound_thread_handle = std::thread(run_sound_thread);
}

void sound_thread_finish() {
    SampleRing& r = sound_ring;
    r.sound_thread_stop.store(1);
    std::printf("Killing Thread\r\n");
    if (r.sound_thread_handle.joinable()) r.sound_thread_handle.join();
    std::printf("Thread is dead\r\n");
    r.sound_thread_stop.store(0);
    // Silenced only once the thread has stopped reading it.
    std::memset(r.sample_ring, 0, 16u * r.frame_bytes);
    r.ring_read_index.store(0);
}
