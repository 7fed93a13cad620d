#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

bool AudioClip::Decode(const std::filesystem::path& file, AudioClip& out, std::string& error) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &data);
    if (frames < 0 || !data) {
        error = "is not a readable Ogg Vorbis file";
        std::free(data);
        return false;
    }
    if (channels < 1 || channels > 2 || rate <= 0) {
        error = "has " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz; clips are mono or stereo";
        std::free(data);
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.assign(data, data + size_t(frames) * size_t(channels));
    std::free(data);
    return true;
}

AudioClip AudioClip::Tone(float hertz, float seconds, int sampleRate, float amplitude) {
    AudioClip clip;
    clip.sampleRate = sampleRate;
    size_t frames = size_t(std::max(0.0f, seconds) * float(sampleRate));
    clip.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        double v = amplitude * std::sin(2.0 * M_PI * hertz * double(i) / sampleRate);
        clip.samples[i] = int16_t(std::lround(v * 32767.0));
    }
    return clip;
}

} // namespace engine
