#pragma once
// The device's preferences store: small named ints the game keeps between runs (level reached,
// coins, settings). Providers: MemoryPreferences (tests, bots) and FilePreferences (the desktop,
// stored on every change so that a crash never loses or corrupts a value).
//
// A change can also be kept back (SetIntLater, DeleteKeyLater) so that many changes make one
// store: a value that changes several times a frame is written once, by the end of the frame,
// and a value the save already answers for (the coins of a claim whose end balance is stored)
// waits for whatever is stored next, or the end of the run.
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

    // When a change kept back must reach the store at the latest.
    enum class Due {
        EndOfFrame, // by EndFrame, which the loop calls once a frame
        NextStore,  // with the next change stored at once, an EndFrame with one due, or Flush
    };
    // Read back at once like any change; stored as `due` says. Providers with nothing to write
    // store them at once.
    virtual void SetIntLater(const std::string& key, int value, Due due) { SetInt(key, value); }
    virtual void DeleteKeyLater(const std::string& key, Due due) { DeleteKey(key); }
    // Stores the changes kept back when one of them is due by the end of the frame.
    virtual void EndFrame() {}
    // Stores every change kept back (the end of a run).
    virtual void Flush() {}
};

} // namespace engine
