#pragma once
// Preferences that live only as long as the object: for tests and bots, which want a fresh store
// every run and no files.
#include <map>
#include <string>

#include "engine/platform/PreferencesStore.h"

namespace engine {

class MemoryPreferences : public PreferencesStore {
public:
    using PreferencesStore::GetInt;
    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override;

    const std::map<std::string, int>& Values() const { return _values; }

private:
    std::map<std::string, int> _values;
};

} // namespace engine
