// SoundManager through the real audio player (the silent provider keeps the same books and
// writes the same event lines as the mixer).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"
#include "game/feedback/SoundManager.h"
#include "tests/support/GameFixture.h"

namespace hoophop {
namespace {

class SoundManagerTest : public test::GameFixture {
protected:
    // Both ids are registered before any test plays them, since playing an id the player does not
    // know throws.
    SoundManagerTest() {
        for (const char* id : {"swish", "coin"}) EXPECT_TRUE(audio.AddItem(id, engine::AudioClip::Tone(440, 0.3f), {}));
    }
    // The pitches of the event log's audio lines for one id, in order of play.
    std::vector<double> Pitches(const std::string& id) {
        std::vector<double> out;
        // The defaults let lines that lack these keys be passed over, so other kinds of events in
        // the log do no harm.
        for (const auto& l : engine::Platform::Events().Lines())
            if (l.value("sdk", "") == "audio" && l.value("play", "") == id) out.push_back(l["pitch"].get<double>());
        return out;
    }
    SoundManager& sounds = SoundManager::Instance();
};

// Calls 0.1 s apart stay within the reset time of 0.5 s, so each adds 0.05: 1.0, 1.05, 1.1, 1.15.
// The 36 frames after the fourth make 0.6 s, and the fifth starts again at 1. One updater, named
// after the id, serves all five calls.
TEST_F(SoundManagerTest, ThePitchRampsWithinTheResetTimeAndFallsBackToOneAfterAPause) {
    for (int i = 0; i < 4; ++i) {
        sounds.PlayAudioWithPitch("swish", 1.0f, 0.05f, 2.0f, 0.5f);
        Frames(6); // 0.1 s
    }
    Frames(30); // with the last 0.1 s: a pause of 0.6 s
    sounds.PlayAudioWithPitch("swish", 1.0f, 0.05f, 2.0f, 0.5f);
    Frames(1);
    std::vector<double> want{1.0, 1.05, 1.1, 1.15, 1.0};
    // The comparison is exact and in doubles. A float 1.05 merely widened to double would not
    // equal 1.05, so the test relies on the log holding rounded pitches.
    EXPECT_EQ(Pitches("swish"), want);
    EXPECT_EQ(sounds.soundPitchUpdators.size(), 1u);
    EXPECT_EQ(sounds.soundPitchUpdators[0]->Name(), "swishUPDATOR");
}

// The updater is added before the sound is played, so it remains after the throw. The raise comes
// after the play, so its pitch stays at 0.8 and does not become 0.85. The ramp of "swish" goes on
// to 1.05 as if nothing had failed.
TEST_F(SoundManagerTest, AnUnknownIdFailsAfterItsUpdaterAndLeavesEveryRampAsItWas) {
    sounds.PlayAudioWithPitch("swish", 1.0f, 0.05f, 2.0f, 0.5f);
    EXPECT_THROW(sounds.PlayAudioWithPitch("nope", 0.8f, 0.05f, 2.0f, 0.5f), engine::MissingReference);
    ASSERT_EQ(sounds.soundPitchUpdators.size(), 2u);
    EXPECT_FLOAT_EQ(sounds.soundPitchUpdators[1]->currentPitch, 0.8f) << "made, but not raised";
    Frames(6);
    sounds.PlayAudioWithPitch("swish", 1.0f, 0.05f, 2.0f, 0.5f);
    Frames(1);
    EXPECT_EQ(Pitches("swish"), (std::vector<double>{1.0, 1.05}));
    EXPECT_TRUE(Pitches("nope").empty());
}

TEST_F(SoundManagerTest, EachIdKeepsItsOwnRampAndTheValuesOfItsFirstCall) {
    sounds.PlayAudioWithPitch("swish", 0.8f, 0.1f, 2.0f, 0.5f);
    sounds.PlayAudioWithPitch("coin", 1.0f, 0.05f, 2.0f, 0.5f);
    Frames(6);
    sounds.PlayAudioWithPitch("swish", 1.0f, 0.5f, 2.0f, 0.5f); // its numbers are not used
    sounds.PlayAudioWithPitch("coin", 1.0f, 0.05f, 2.0f, 0.5f);
    // 40 frames are about 0.67 s, past the reset time of 0.5 s that the first call set.
    Frames(40);
    sounds.PlayAudioWithPitch("swish", 0.8f, 0.1f, 2.0f, 0.5f);
    Frames(1);
    EXPECT_EQ(Pitches("swish"), (std::vector<double>{0.8, 0.9, 1.0})) << "after a pause it starts at 1, not 0.8";
    EXPECT_EQ(Pitches("coin"), (std::vector<double>{1.0, 1.05}));
}

// 60 frames are a full second of real time, twice the reset time, yet no scaled time passes, so
// the second call still counts as following the first.
TEST_F(SoundManagerTest, AtTimeScaleZeroThePitchDoesNotFallBack) {
    sounds.PlayAudioWithPitch("swish", 1.0f, 0.05f, 2.0f, 0.5f);
    engine.GetTime().setTimeScale(0.0f);
    Frames(60);
    sounds.PlayAudioWithPitch("swish", 1.0f, 0.05f, 2.0f, 0.5f);
    Frames(1);
    EXPECT_EQ(Pitches("swish"), (std::vector<double>{1.0, 1.05}));
}

} // namespace
} // namespace hoophop
