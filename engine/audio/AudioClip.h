#pragma once
// A decoded sound: 16-bit samples, interleaved when there is more than one channel. Clips are
// Ogg Vorbis files decoded once with stb_vorbis; 3D-placed items need mono clips (a stereo clip
// plays as it is, wherever its source stands).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::vector<int16_t> samples;
    int channels = 1;
    int sampleRate = 44100;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }

    // Decodes an Ogg Vorbis file; false with a reason ("is not a readable ...", to follow the
    // file's name) when it cannot be read or decoded.
    static bool Decode(const std::filesystem::path& file, AudioClip& out, std::string& error);
    // What a clip may be: a sound effect, not an album.
    static constexpr size_t MAX_FILE_BYTES = 16 << 20;
    static constexpr int MAX_SECONDS = 600;
    // The decoder's working memory for one clip (a stereo 48 kHz clip needs well under 1 MB).
    static constexpr size_t DECODER_ARENA_BYTES = 4 << 20;
    // A sine tone, for tests and tools that need a known signal.
    static AudioClip Tone(float hertz, float seconds, int sampleRate = 44100, float amplitude = 0.5f);
};

} // namespace engine
