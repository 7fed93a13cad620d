/*
 * Plays sounds by id and keeps the sound switch in step with the audio player. A pitched play
 * starts the sound, finds or creates the id's updater, applies the updater's current pitch and
 * then raises it for the next play. Content reaches the methods through the operation table.
 */
#include "game/feedback/SoundManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"

namespace hoophop {

void SoundManager::OnCreate() {
    Manager<SoundManager>::OnCreate();
    // The stored value mutes nothing by itself, so it is carried over to the player at creation.
    Apply(UseSound());
}

void SoundManager::Apply(bool on) {
    // With no audio player there is nothing to mute; SetSound has stored the choice by then.
    if (auto* player = engine::AudioPlayer::CurrentOrNull()) player->SetMuted(!on);
}

void SoundManager::SetSound(bool on) {
    _sound.SetValue(on ? 1 : 0);
    Apply(on);
}

void SoundManager::PlayAudioWithPitch(const std::string& audioId, float defaultPitch, float pitchIncrease,
                                      float maxPitch, float timeToReset) {
    _audioObject = engine::AudioPlayer::Current().Play(audioId);
    SoundPitchUpdator* updator = nullptr;
    for (const auto& u : soundPitchUpdators)
        if (u != nullptr && u->audioId == audioId) {
            updator = u.Get();
            break;
        }
    // The pitch arguments count only when the updater is created. Later calls for the same id
    // reuse the stored values, even if they pass others.
    if (!updator) {
        auto& object = engine::Engine::Current().GetScene().CreateObject(audioId + UPDATOR_SUFFIX);
        updator = &object.AddComponent<SoundPitchUpdator>();
        updator->Init(audioId, defaultPitch, pitchIncrease, maxPitch, timeToReset);
        soundPitchUpdators.emplace_back(updator);
    }
    if (!_audioObject)
        throw engine::MissingReference("no sound is playing for '" + audioId + "': its pitch cannot be set");
    _audioObject.SetPitch(updator->currentPitch);
    // Raised after use, so the first play sounds at defaultPitch itself.
    updator->IncreasePitch();
}

void SoundManager::PlayAudio(const std::string& audioId, engine::Transform* transform) {
    // The playing sound is not kept, so AudioObject() still refers to the latest pitched one.
    engine::AudioPlayer::Current().Play(audioId, transform);
}

void SoundManager::DescribeOperations(engine::OperationTable& t) {
    t.Add("ToggleSound", [this] { ToggleSound(); });
    t.AddMany("PlayAudioWithPitch",
              {engine::OperationTable::ArgKind::String, engine::OperationTable::ArgKind::Float,
               engine::OperationTable::ArgKind::Float, engine::OperationTable::ArgKind::Float,
               engine::OperationTable::ArgKind::Float},
              [this](const engine::OperationArgs& a) {
                  PlayAudioWithPitch(a.String(0), a.Float(1), a.Float(2), a.Float(3), a.Float(4));
              });
    // Authored as (audio id, the node to play at): a null node plays it flat.
    t.AddMany("PlayAudio", {engine::OperationTable::ArgKind::String, engine::OperationTable::ArgKind::Object},
              [this](const engine::OperationArgs& a) {
                  engine::SceneObject* node = a.Object(1);
                  PlayAudio(a.String(0), node ? &node->GetTransform() : nullptr);
              });
}

} // namespace hoophop
