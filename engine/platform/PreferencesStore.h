#pragma once
// The device's preferences store: small named ints the game keeps between runs (level reached,
// coins, settings). Providers: MemoryPreferences (tests, bots) and FilePreferences (the desktop,
// stored on every change so that a crash never loses or corrupts a value).
#include <string>

namespace engine {

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    // A missing key reads as 0, as the game's code expects.
    int GetInt(const std::string& key) const { return GetInt(key, 0); }
    virtual void SetInt(const std::string& key, int value) = 0;
    // Removes one key, stored at once like a change; nothing happens when there is none.
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

} // namespace engine
