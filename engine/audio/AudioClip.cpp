#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

bool AudioClip::Decode(const std::filesystem::path& file, AudioClip& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) {
        error = "cannot be read";
        return false;
    }
    if (bytes.empty() || bytes.size() > MAX_FILE_BYTES) {
        error = bytes.empty() ? "is empty" : "is larger than the 16 MB a clip may hold";
        return false;
    }
    // The decoder works inside one arena of ours: a damaged file can make it ask for absurd
    // sizes, and after such a failure it used to free pointers it never allocated (a crash on
    // bad content). With an arena it neither allocates nor frees, and asking for more than the
    // arena holds is a clean failure.
    std::vector<char> arena(DECODER_ARENA_BYTES);
    stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    int openError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, &alloc);
    if (!vorbis) {
        error = "is not a readable Ogg Vorbis file";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    int channels = info.channels;
    int rate = static_cast<int>(std::min<unsigned>(info.sample_rate, 1000000u));
    if (channels < 1 || channels > 2 || rate <= 0) {
        error = "has " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz; clips are mono or stereo";
        stb_vorbis_close(vorbis);
        return false;
    }
    std::vector<int16_t> samples;
    short chunk[4096];
    const size_t limit = size_t(MAX_SECONDS) * size_t(rate) * size_t(channels);
    for (;;) {
        int frames = stb_vorbis_get_samples_short_interleaved(vorbis, channels, chunk, 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk, chunk + size_t(frames) * size_t(channels));
        if (samples.size() > limit) {
            error = "is longer than the " + std::to_string(MAX_SECONDS) + " s a clip may last";
            stb_vorbis_close(vorbis);
            return false;
        }
    }
    stb_vorbis_close(vorbis);
    out.channels = channels;
    out.sampleRate = rate;
    out.samples = std::move(samples);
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
