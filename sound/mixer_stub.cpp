// Voice-engine stand-in: the settings record and a mixer that yields silence.
#include "sound/sound_unit.h"
#include <cstring>

SoundSettings sound_settings;

void sound_init() {
    sound_settings.playback_rate = 0;
    sound_settings.stereo = 0;
    sound_reset(1);
    sound_settings.mute = 1;
}

void sound_reset(int) {}

void sound_mix_samples(int16_t* buffer, int count) {
    if (buffer && count > 0) std::memset(buffer, 0, sizeof(int16_t) * static_cast<size_t>(count));
}

void sound_set_playback_rate(uint32_t rate) { sound_settings.playback_rate = rate; }
