// The sound device through ALSA: audio_open sets up the "default" PCM with a
// period of one video frame and starts the sound thread, whose writes send
// one ring slot at a time; audio_close stops the thread and closes the device.
#include "frontend/platform.h"
#include "frontend/sample_ring.h"
#include <alsa/asoundlib.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct AlsaDevice {
    snd_pcm_t* pcm_handle;
    // Tests inject an underrun before this write (KESTREL_TEST_UNDERRUN_AT), 0 = none.
    uint32_t underrun_at;
    uint32_t writes;
};

AlsaDevice alsa;

// Exactly one slot's frames, however large the granted period; short writes
// go on with the rest. An underrun or a suspended device is recovered and the
// rest of the slot sent; an error that does not recover ends sound output.
bool write_slot(const int16_t* slot, uint32_t frames) {
    alsa.writes += 1;
    const int16_t* p = slot;
    snd_pcm_uframes_t left = frames;
    bool inject = alsa.underrun_at && alsa.writes == alsa.underrun_at;
    while (left) {
        snd_pcm_sframes_t n = inject ? -EPIPE : snd_pcm_writei(alsa.pcm_handle, p, left);
        inject = false;
        if (n >= 0) {
            p += static_cast<size_t>(n) * sound_ring.channels;
            left -= static_cast<snd_pcm_uframes_t>(n);
            continue;
        }
        if (n == -EAGAIN) continue;
        if (n == -EPIPE) std::printf("XRUN.\n");
        const int recovered = snd_pcm_recover(alsa.pcm_handle, static_cast<int>(n), 1);
        if (recovered < 0) {
            std::printf("Sound output stopped: %s\n", snd_strerror(recovered));
            return false;
        }
    }
    return true;
}

int fail(const char* format, int error) {
    std::printf(format, snd_strerror(error));
    snd_pcm_close(alsa.pcm_handle);
    alsa.pcm_handle = nullptr;
    return -1;
}

}  // namespace

int audio_open(uint32_t rate, uint32_t bits, bool stereo, uint32_t fps) {
    sample_ring_prepare(rate, bits, stereo, fps);
    const char* name = "default";
    int err = snd_pcm_open(&alsa.pcm_handle, name, SND_PCM_STREAM_PLAYBACK, 0);
    if (err < 0) {
        std::printf("ERROR: Can't open \"%s\" PCM device. %s\n", name, snd_strerror(err));
        alsa.pcm_handle = nullptr;
        return -1;
    }
    snd_pcm_hw_params_t* params;
    snd_pcm_hw_params_alloca(&params);
    if ((err = snd_pcm_hw_params_any(alsa.pcm_handle, params)) < 0)
        return fail("ERROR: Can't get hardware parameters. %s\n", err);
    if ((err = snd_pcm_hw_params_set_access(alsa.pcm_handle, params, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0)
        return fail("ERROR: Can't set interleaved mode. %s\n", err);
    if ((err = snd_pcm_hw_params_set_format(alsa.pcm_handle, params, SND_PCM_FORMAT_S16_LE)) < 0)
        return fail("ERROR: Can't set format. %s\n", err);
    if ((err = snd_pcm_hw_params_set_channels(alsa.pcm_handle, params, stereo ? 2 : 1)) < 0)
        return fail("ERROR: Can't set channels number. %s\n", err);
    unsigned int granted_rate = rate;
    if ((err = snd_pcm_hw_params_set_rate_near(alsa.pcm_handle, params, &granted_rate, nullptr)) < 0)
        return fail("ERROR: Can't set rate. %s\n", err);
    // frame_bytes frames: 2 periods in mono, 4 in stereo.
    snd_pcm_uframes_t buffer = sound_ring.frame_bytes;
    if ((err = snd_pcm_hw_params_set_buffer_size_near(alsa.pcm_handle, params, &buffer)) < 0)
        return fail("ERROR: Can't set buffer_size. %s\n", err);
    snd_pcm_uframes_t period = sound_ring.frame_frames;
    if ((err = snd_pcm_hw_params_set_period_size_near(alsa.pcm_handle, params, &period, nullptr)) < 0)
        return fail("ERROR: Can't set period_size . %s\n", err);
    if ((err = snd_pcm_hw_params(alsa.pcm_handle, params)) < 0)
        return fail("ERROR: Can't set harware parameters. %s\n", err);

    std::printf("PCM name: '%s'\n", snd_pcm_name(alsa.pcm_handle));
    std::printf("PCM state: %s\n", snd_pcm_state_name(snd_pcm_state(alsa.pcm_handle)));
    unsigned int channels = 0;
    snd_pcm_hw_params_get_channels(params, &channels);
    std::printf("channels: %i %s", static_cast<int>(channels), channels == 1 ? "(mono)\n" : "(stereo)\n");
    snd_pcm_hw_params_get_rate(params, &granted_rate, nullptr);
    std::printf("rate: %d bps\n", static_cast<int>(granted_rate));
    snd_pcm_uframes_t granted_period = 0;
    snd_pcm_hw_params_get_period_size(params, &granted_period, nullptr);
    sound_ring.period_frames = static_cast<uint32_t>(granted_period);
    const unsigned shift = (bits == 16 ? 1 : 0) + (stereo ? 1 : 0);
    std::printf("period sz: %lu frames, %lu bytes\n", static_cast<unsigned long>(granted_period),
                static_cast<unsigned long>(granted_period << shift));
    unsigned int period_time = 0;
    snd_pcm_hw_params_get_period_time(params, &period_time, nullptr);
    std::printf("period time: %i\n", static_cast<int>(period_time));
    std::fflush(stdout);

    const char* underrun = std::getenv("KESTREL_TEST_UNDERRUN_AT");
    alsa.underrun_at = underrun ? static_cast<uint32_t>(std::strtoul(underrun, nullptr, 10)) : 0;
    alsa.writes = 0;
    sound_thread_start(write_slot);
    return 0;
}

void audio_close() {
    sound_thread_finish();
    if (!alsa.pcm_handle) return;
    // A device that failed is not drained: it would wait for ever.
    if (!sound_ring.output_failed.load()) snd_pcm_drain(alsa.pcm_handle);
    snd_pcm_close(alsa.pcm_handle);
    alsa.pcm_handle = nullptr;
}
