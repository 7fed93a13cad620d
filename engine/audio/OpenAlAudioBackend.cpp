/*
 * Plays clips through OpenAL, on the default device or on a loopback device that mixes into
 * memory. Both open functions build the object step by step and return none with a reason on
 * failure, leaving the destructor to close whatever was already open. After that, clips become
 * buffers that live as long as the backend, while sources are made and deleted sound by sound.
 * OpenAL calls act on the current context, so each operation first makes this backend's context
 * current, which lets several backends live side by side.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {
namespace {
// Used for directions as well as positions: (1, 2, 3) becomes (1, 2, -3).
glm::vec3 ToAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// Opening the default device on a machine without a sound card makes the sound libraries below
// OpenAL print a screenful of their own errors; the player says what happened in one line of
// its own, so their standard error is held back while the device opens.
class QuietStderr {
public:
    QuietStderr() {
        // Text already buffered is written out first, or it would be lost with the noise.
        std::fflush(stderr);
        _saved = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, as there would be no way back
        // otherwise. Descriptor 2 belongs to the whole process, so other threads' error output is
        // dropped too; keep the guard's scope short.
        if (_saved >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        // Flushed while still redirected, so that held-back text does not come out after the
        // restore.
        std::fflush(stderr);
        ::dup2(_saved, 2);
        ::close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};
} // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDefaultDevice(std::string& reason) {
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    {
        QuietStderr quiet;
        // The guard ends with this block, so later messages are seen again.
        b->_device = alcOpenDevice(nullptr);
    }
    if (!b->_device) {
        reason = "no audio device could be opened";
        return nullptr;
    }
    b->_context = alcCreateContext(b->_device, nullptr);
    if (!b->_context || !b->MakeCurrent()) {
        reason = "the audio device gave no usable context";
        return nullptr;
    }
    const ALCchar* name = alcGetString(b->_device, ALC_DEVICE_SPECIFIER);
    b->_name = std::string("OpenAL (") + (name ? name : "default device") + ")";
    ALCint rate = 0;
    alcGetIntegerv(b->_device, ALC_FREQUENCY, 1, &rate);
    b->_sampleRate = rate;
    return b;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate, std::string& reason) {
#ifdef __EMSCRIPTEN__
    // The browser's OpenAL mixes in Web Audio and has no loopback device.
    (void)sampleRate;
    reason = "the browser's OpenAL has no loopback device";
    return nullptr;
#else
    // Asked with no device, since the extension is needed to open one. Its functions are then
    // looked up by name rather than linked.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        reason = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!open || !render) {
        reason = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->_loopback = true;
    // Kept as an untyped pointer, so the header needs no OpenAL extension types; Render casts it
    // back.
    b->_render = reinterpret_cast<void*>(render);
    b->_device = open(nullptr);
    if (!b->_device) {
        reason = "the loopback device did not open";
        return nullptr;
    }
    // Pairs of attribute and value, closed by a single 0.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    b->_context = alcCreateContext(b->_device, attrs);
    if (!b->_context || !b->MakeCurrent()) {
        reason = "the loopback device cannot mix stereo float at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    b->_sampleRate = sampleRate;
    b->_name = "OpenAL loopback";
    return b;
#endif
}

bool OpenAlAudioBackend::MakeCurrent() { return alcMakeContextCurrent(_context) == ALC_TRUE; }

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // The order matters: buffers are deleted while the context is current, the context is let go
    // before it is destroyed, and the device closes last. OpenAL refuses to delete a buffer that a
    // source still uses, so sources should be released by then, as the player's destructor does.
    // Either pointer may be null after a failed open.
    if (_context) {
        MakeCurrent();
        if (!_buffers.empty()) alDeleteBuffers(ALsizei(_buffers.size()), _buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
    }
    if (_device) alcCloseDevice(_device);
}

AudioBackend::BufferId OpenAlAudioBackend::CreateBuffer(const AudioClip& clip) {
    MakeCurrent();
    ALuint buffer = 0;
    // Clears any error left by an earlier call, which would otherwise be taken for a failure of
    // this one.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: one second of mono at 44100 Hz is 88200. OpenAL copies the samples, so
    // the clip may be freed after this call, as AudioLibrary::Load does.
    alBufferData(buffer, format, clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers.push_back(buffer);
    return buffer;
}

AudioBackend::SourceId OpenAlAudioBackend::CreateSource(BufferId buffer, bool loop, bool spatial) {
    MakeCurrent();
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // A flat sound sits on the listener; a 3D one is placed in the world.
    alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // With OpenAL's default distance model, a mono source 12 units away plays at 6 / 12, half its
    // gain.
    alSourcef(source, AL_REFERENCE_DISTANCE, REFERENCE_DISTANCE);
    // OpenAL holds the first error until it is read, so this one check covers all the settings
    // above.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return 0;
    }
    return source;
}

void OpenAlAudioBackend::SetPitch(SourceId s, float pitch) {
    MakeCurrent();
    alSourcef(s, AL_PITCH, pitch);
}
void OpenAlAudioBackend::SetGain(SourceId s, float gain) {
    MakeCurrent();
    alSourcef(s, AL_GAIN, gain);
}
void OpenAlAudioBackend::SetPosition(SourceId s, const glm::vec3& p) {
    MakeCurrent();
    glm::vec3 a = ToAl(p);
    alSource3f(s, AL_POSITION, a.x, a.y, a.z);
}
void OpenAlAudioBackend::Start(SourceId s) {
    MakeCurrent();
    alSourcePlay(s);
}
bool OpenAlAudioBackend::IsPlaying(SourceId s) const {
    // MakeCurrent is not const, so the context is set directly here.
    alcMakeContextCurrent(_context);
    // If the query fails the state stays at stopped, and the sound counts as over.
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}
void OpenAlAudioBackend::ReleaseSource(SourceId s) {
    MakeCurrent();
    ALuint id = s;
    alSourceStop(id);
    alDeleteSources(1, &id);
}

void OpenAlAudioBackend::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    MakeCurrent();
    glm::vec3 p = ToAl(position), f = ToAl(forward), u = ToAl(up);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // OpenAL takes six floats, the forward vector and then the up vector.
    const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioBackend::Render(std::vector<float>& out, size_t frames) {
    // Sized and zeroed before the checks, so a backend that cannot render still gives silence of
    // the length asked for. 256 frames make 512 floats.
    out.assign(frames * 2, 0.0f);
    if (!_loopback || !_render || frames == 0) return;
#ifndef __EMSCRIPTEN__
    MakeCurrent();
    // Takes a count of frames, not of floats.
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render)(_device, out.data(), ALCsizei(frames));
#endif
}

} // namespace engine
