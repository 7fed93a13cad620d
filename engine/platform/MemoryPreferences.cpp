/*
 * Answers preference lookups from one in-memory map and writes nothing out; HasKey tells a stored
 * value from an equal default that GetInt returned.
 */
#include "engine/platform/MemoryPreferences.h"

namespace engine {

bool MemoryPreferences::HasKey(const std::string& key) const { return _values.count(key) != 0; }

int MemoryPreferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void MemoryPreferences::SetInt(const std::string& key, int value) { _values[key] = value; }

void MemoryPreferences::DeleteAll() { _values.clear(); }

} // namespace engine
