#pragma once
// An int kept in the preferences store. The store is read at most once, at the first read;
// every write goes to the store at once.
#include <string>

namespace hoophop {

class PersistentInt {
public:
    PersistentInt(std::string key, int defaultValue) : _key(std::move(key)), _default(defaultValue) {}

    int Value();
    void SetValue(int value);
    const std::string& Key() const { return _key; }
    bool Loaded() const { return _loaded; }

private:
    std::string _key;
    int _value = 0;
    bool _loaded = false;
    int _default;
};

} // namespace hoophop
