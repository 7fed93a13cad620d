// The audio player on the real mixer rendering into memory (OpenAL's loopback device), and on the
// silent provider: pitch, panning, the end of a clip, event lines and the content checks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../platform/TempDir.h"
#include "engine/audio/AudioItem.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/EventLog.h"

using namespace engine;

namespace {

// Laid out as a data folder of its own: the content tests open it as one, and others take single
// clips from it.
const std::filesystem::path FIXTURE = std::filesystem::path(HOOPHOP_SOURCE_DIR) / "tests/engine/audio/fixture";
constexpr int RATE = 44100;

// One registry serves every test in the process. The guard keeps a second call from registering
// AudioItem again, and the static lifetime lets a database refer to it safely after the call.
TypeRegistry& AudioTypes() {
    static TypeRegistry r;
    if (!r.HasAsset("AudioItem")) r.Register<AudioItem>();
    return r;
}

// Frequency from the zero crossings of one channel, interpolated between samples.
double Frequency(const std::vector<float>& stereo, int channel, int rate) {
    // Samples are interleaved, so sample i of a channel sits at 2 * i + channel.
    std::vector<double> crossings;
    for (size_t i = 1; 2 * i + channel < stereo.size(); ++i) {
        float a = stereo[2 * (i - 1) + channel], b = stereo[2 * i + channel];
        // Only rising crossings count, one per period of a plain tone. The fraction places the
        // crossing between the two samples: a = -0.25 and b = 0.75 give 0.25 of a sample after a.
        // The divisor cannot be zero because a is below zero and b is not.
        if (a < 0.0f && b >= 0.0f) crossings.push_back(double(i - 1) + a / (a - b));
    }
    if (crossings.size() < 3) return 0.0;
    // N crossings enclose N - 1 periods: 5 crossings spread over 400 samples at 44100 Hz give
    // 44100 * 4 / 400 = 441 Hz.
    return rate * double(crossings.size() - 1) / (crossings.back() - crossings.front());
}

// Root mean square of one channel, used as its loudness; an empty buffer gives 0 instead of a
// division by zero.
double Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = channel; i < stereo.size(); i += 2, ++n) sum += double(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

class LoopbackAudio : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        auto backend = OpenAlAudioBackend::OpenLoopback(RATE, reason);
        ASSERT_TRUE(backend) << reason;
        // Taken before the move, since the player owns the backend from the next line on. The
        // tests still need the backend itself to pull sound out of it.
        mixer = backend.get();
        player = std::make_unique<AudioPlayer>(std::move(backend), &log);
        AssetDatabase content(FIXTURE, AudioTypes());
        auto errors = AudioLibrary::Load(content, player.get());
        ASSERT_TRUE(errors.empty()) << ContentError::Join(errors);
        // An empty error list does not prove that the fixture holds the tone the tests play.
        ASSERT_TRUE(player->HasItem("tone"));
    }
    // The listener stands at the origin facing +z with +y up. No time is passed, because on the
    // loopback device a clip advances by being rendered.
    void Update() { player->Update(0.0, glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)); }
    // Starts what was played, skips the first few milliseconds (the mixer's fade-in) and renders.
    std::vector<float> Render(double seconds) {
        Update();
        std::vector<float> out;
        // 882 frames, or 20 ms. Together with the seconds asked for, this must stay within the 0.5
        // s clip wherever a test measures the tone.
        mixer->Render(out, RATE / 50);
        mixer->Render(out, size_t(seconds * RATE));
        return out;
    }

    // Declared before the player, which holds a pointer to it, so that it is destroyed after the
    // player.
    EventLog log;
    OpenAlAudioBackend* mixer = nullptr;
    std::unique_ptr<AudioPlayer> player;
};

TEST_F(LoopbackAudio, PitchOneAndAHalfRaisesTheToneByThatRatio) {
    PlayingAudio a = player->Play("tone");
    double base = Frequency(Render(0.3), 0, RATE);
    // Otherwise the first tone would still sound and mix into the second measurement.
    a.Stop();
    PlayingAudio b = player->Play("tone");
    b.SetPitch(1.5f);
    // Shorter than the first render because pitch 1.5 shortens the clip to about 0.33 s; 0.02 +
    // 0.2 s still fits.
    double raised = Frequency(Render(0.2), 0, RATE);
    std::printf("loopback: pitch 1 -> %.2f Hz, pitch 1.5 -> %.2f Hz, ratio %.4f\n", base, raised, raised / base);
    EXPECT_NEAR(base, 440.0, 440.0 * 0.02);
    EXPECT_NEAR(raised / base, 1.5, 1.5 * 0.02);
    ASSERT_EQ(log.Lines().size(), 2u);
    // The pitch was set after Play, so the line has to be written at the update for it to carry
    // 1.5.
    EXPECT_EQ(log.Lines()[1], (nlohmann::json{{"sdk", "audio"}, {"play", "tone"}, {"pitch", 1.5}}));
}

// Pins the direction of the axes: with the listener facing +z, -x must come out on the left.
// OpenAL's own right-handed axes would put it on the right.
TEST_F(LoopbackAudio, ASourceOnANodeToTheListenersLeftIsLouderOnTheLeft) {
    Scene scene;
    SceneObject& node = scene.CreateObject("speaker");
    node.GetTransform().SetLocalPosition({-4.0f, 0.0f, 1.0f});
    player->Play("tone", &node.GetTransform());
    auto left = Render(0.2);
    double l = Rms(left, 0), r = Rms(left, 1);
    // The node moves to the right; the sound follows it on the next update.
    node.GetTransform().SetLocalPosition({4.0f, 0.0f, 1.0f});
    // Both renders take 0.22 s, 0.44 s in all, so the same 0.5 s sound is still playing for the
    // second measurement.
    auto right = Render(0.2);
    double l2 = Rms(right, 0), r2 = Rms(right, 1);
    std::printf("loopback: node at left: L %.4f R %.4f; at right: L %.4f R %.4f\n", l, r, l2, r2);
    EXPECT_GT(l, 2.0 * r);
    EXPECT_GT(r2, 2.0 * l2);
}

TEST_F(LoopbackAudio, TheEndOfAClipReleasesItsSourceAndItsHandle) {
    PlayingAudio a = player->Play("tone");
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(player->PlayingCount(), 1u);
    Render(0.6); // the clip is 0.5 s long
    // The update inside Render ran before the mixing, so it takes another one to notice that the
    // clip has ended.
    Update();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(player->PlayingCount(), 0u);
    EXPECT_THROW(a.SetPitch(1.2f), MissingReference);
    // A stopped sound is over at once, and its slot serves the next sound without confusion.
    PlayingAudio b = player->Play("tone");
    b.Stop();
    EXPECT_FALSE(b.IsPlaying());
    PlayingAudio c = player->Play("tone");
    EXPECT_TRUE(c.IsPlaying());
    // Checked again now that c may occupy the slot b had: an old handle must not come back to life
    // with the new sound.
    EXPECT_FALSE(b.IsPlaying());
}

TEST(SilentAudio, KeepsTheBooksOfTheRealMixer) {
    EventLog log;
    AudioPlayer player(std::make_unique<SilentAudioBackend>(), &log);
    ASSERT_TRUE(player.AddItem("beep", AudioClip::Tone(440.0f, 0.5f), {}));
    LogCapture capture;
    EXPECT_FALSE(player.Play("nope"));
    EXPECT_FALSE(player.Play("nope"));
    EXPECT_EQ(capture.Errors().size(), 1u) << "an unknown id is said once";

    PlayingAudio slow = player.Play("beep");
    slow.SetPitch(0.5f); // lasts 1 s
    PlayingAudio fast = player.Play("beep");
    fast.SetPitch(2.0f); // lasts 0.25 s
    player.Update(0.0, {}, {0, 0, 1}, {0, 1, 0});
    // Two lines for four calls to Play: the unknown ids leave none.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0]["pitch"], 0.5);
    player.Update(0.3, {}, {0, 0, 1}, {0, 1, 0});
    EXPECT_TRUE(slow.IsPlaying());
    EXPECT_FALSE(fast.IsPlaying());
    // The argument is the time since the last update. The total is now 1.05 s, past the slow
    // sound's 1 s, while 0.75 s alone would not be.
    player.Update(0.75, {}, {0, 0, 1}, {0, 1, 0});
    EXPECT_FALSE(slow.IsPlaying());
    EXPECT_EQ(player.PlayingCount(), 0u);
}

// The player writes its lines as text of its own; the file must hold what the JSON writer would
// print for the same line, byte for byte (the browser's console and the tests compare them).
TEST(SilentAudio, EventLinesAreTheJsonWritersTextToTheByte) {
    struct Case {
        std::string id;
        float pitch;
        nlohmann::json written; // the pitch as the line should carry it
    };
    // The pitch is rounded to four decimals (0.33333 becomes 0.3333), whole values keep their
    // ".0", and NaN becomes null because JSON has no such number. The odd ids exercise escaping
    // and a byte that is not valid UTF-8.
    std::vector<Case> cases{
        {"swish", 1.05f, 1.05},         {"swish", 1.0f, 1.0},
        {"swish", 0.0001f, 0.0001},     {"swish", 0.33333f, 0.3333},
        {"swish", 123456.0f, 123456.0}, {"swish", -2.0f, -2.0},
        {"swish", NAN, nullptr},        {"say \"hi\"\\\n\x01", 1.0f, 1.0},
        {"bad \xff byte", 1.5f, 1.5},
    };
    hhtest::TempDir dir;
    {
        // The inner scope destroys the player and then the log, so the file is complete before it
        // is read back.
        EventLog log(dir / "events.jsonl");
        AudioPlayer player(std::make_unique<SilentAudioBackend>(), &log);
        for (const Case& c : cases) {
            if (!player.HasItem(c.id)) {
                ASSERT_TRUE(player.AddItem(c.id, AudioClip::Tone(440.0f, 0.5f), {}));
            }
            player.Play(c.id).SetPitch(c.pitch);
            // An update after each play writes that sound's line with its own pitch, in the order
            // of the cases.
            player.Update(0.0, {}, {0, 0, 1}, {0, 1, 0});
        }
    }
    std::ifstream file(dir / "events.jsonl");
    std::string line;
    for (const Case& c : cases) {
        ASSERT_TRUE(std::getline(file, line));
        nlohmann::json want{{"sdk", "audio"}, {"play", c.id}, {"pitch", c.written}};
        // The replace handler is needed for the \xff id: by default dump() throws on invalid
        // UTF-8, here it prints the replacement character.
        EXPECT_EQ(line, want.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    EXPECT_FALSE(std::getline(file, line));
}

TEST(SilentAudio, AHandleOutlivingItsPlayerIsOverNotDangling) {
    PlayingAudio kept;
    {
        AudioPlayer player(std::make_unique<SilentAudioBackend>(), nullptr);
        ASSERT_TRUE(player.AddItem("beep", AudioClip::Tone(440.0f, 0.5f), {}));
        kept = player.Play("beep");
        EXPECT_TRUE(kept.IsPlaying());
    }
    EXPECT_FALSE(kept.IsPlaying());
    // The same exception as for a sound that has ended, so a caller needs no separate case for a
    // player that is gone.
    EXPECT_THROW(kept.SetVolume(0.5f), MissingReference);
}

TEST(AudioContent, ProblemsNameTheFileAndTheField) {
    hhtest::TempDir dir;
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / "data" / rel).parent_path());
        std::ofstream(dir / "data" / rel) << text;
    };
    std::filesystem::create_directories(dir / "data/audio/clips");
    std::filesystem::copy_file(FIXTURE / "audio/clips/tone.ogg", dir / "data/audio/clips/tone.ogg");
    // The file exists, so the escaping path and the link below must be refused for where they lead
    // and not for a missing target.
    std::ofstream(dir / "outside.ogg") << "x";
    write("audio/ok.json", R"({"asset": "AudioItem", "fields": {"clip": "audio/clips/tone.ogg"}})");
    write("audio/loud.json", R"({"asset": "AudioItem", "fields": {"clip": "audio/clips/tone.ogg", "volume": 1.5}})");
    write("audio/escape.json", R"({"asset": "AudioItem", "fields": {"clip": "../outside.ogg"}})");
    write("audio/abs.json", R"({"asset": "AudioItem", "fields": {"clip": "/etc/passwd"}})");
    write("audio/missing.json", R"({"asset": "AudioItem", "fields": {"clip": "audio/clips/none.ogg"}})");
    write("audio/notogg.json", R"({"asset": "AudioItem", "fields": {"clip": "audio/ok.json"}})");
    write("audio/noclip.json", R"({"asset": "AudioItem", "fields": {}})");
    std::filesystem::create_symlink(dir / "outside.ogg", dir / "data/audio/clips/link.ogg");
    write("audio/link.json", R"({"asset": "AudioItem", "fields": {"clip": "audio/clips/link.ogg"}})");

    AssetDatabase content(dir / "data", AudioTypes());
    const std::string name = (dir / "data").string(); // the folder as given
    std::vector<std::string> texts;
    for (const auto& e : AudioLibrary::Check(content)) texts.push_back(e.Text());
    auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    // Eight items are written and all but ok.json have one problem each. The absolute path is
    // covered by this count alone; the others are also matched by their full text.
    EXPECT_EQ(texts.size(), 7u) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has(name + "/audio/loud.json: /fields/volume: 1.5 is outside 0..1, the range of AudioItem.volume"));
    EXPECT_TRUE(
        has(name + "/audio/escape.json: /fields/clip: '../outside.ogg' leaves the data folder ('..' is not allowed)"));
    EXPECT_TRUE(has(name + "/audio/missing.json: /fields/clip: no file 'audio/clips/none.ogg'"));
    EXPECT_TRUE(has(name + "/audio/notogg.json: /fields/clip: 'audio/ok.json' is not a readable Ogg Vorbis file"));
    EXPECT_TRUE(has(name + "/audio/noclip.json: /fields/clip: an audio item needs its clip"));
    EXPECT_TRUE(has(name + "/audio/link.json: /fields/clip: 'audio/clips/link.ogg' leads outside the data folder "
                           "(through a symbolic link)"));
    // The search includes the folder name because the message about notogg.json rightly quotes
    // 'audio/ok.json' as its clip.
    for (const auto& t : texts) EXPECT_EQ(t.find(name + "/audio/ok.json"), std::string::npos) << t;
}

} // namespace

// A damaged clip the data-folder fuzzer made: the decoder failed an absurd allocation on it and
// then freed a pointer it never had, which killed --validate and the game's start.
TEST(AudioClipDecode, ADamagedClipIsACleanFailure) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClip::Decode(FIXTURE / "audio/clips/damaged.ogg", clip, error));
    // The text has no subject; the content check puts the clip's path in front of it.
    EXPECT_EQ(error, "is not a readable Ogg Vorbis file");
    // Reuses the same clip and error after the failure, so a failed decode must leave both fit for
    // another attempt.
    EXPECT_TRUE(AudioClip::Decode(FIXTURE / "audio/clips/tone.ogg", clip, error)) << error;
    EXPECT_GT(clip.samples.size(), 0u);
}
