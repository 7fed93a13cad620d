#pragma once
// Something kept per pointer (-1 the mouse, 0.. touches by finger), in id order, in room kept
// for a hand's worth of pointers: a press or a hover in play sets and drops entries with nothing
// allocated, where a map would make and free a node each time. More pointers at once than the
// room holds only grow it.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class PointerMap {
public:
    static constexpr size_t ROOM = 16;
    using Entry = std::pair<int, T>;

    PointerMap() { _entries.reserve(ROOM); }
    // A copy (a component copied with its template) keeps the room too.
    PointerMap(const PointerMap& other) : PointerMap() { _entries = other._entries; }
    PointerMap& operator=(const PointerMap& other) {
        _entries = other._entries;
        return *this;
    }

    // The pointer's entry; none when it has none.
    T* Find(int id) {
        auto it = At(id);
        return it != _entries.end() && it->first == id ? &it->second : nullptr;
    }
    const T* Find(int id) const { return const_cast<PointerMap&>(*this).Find(id); }
    // The pointer's entry, made (empty) when it had none.
    T& operator[](int id) {
        auto it = At(id);
        if (it == _entries.end() || it->first != id) it = _entries.insert(it, Entry{id, T{}});
        return it->second;
    }
    void Erase(int id) {
        auto it = At(id);
        if (it != _entries.end() && it->first == id) _entries.erase(it);
    }
    bool Empty() const { return _entries.empty(); }
    // The lowest pointer id with an entry; the map must not be empty.
    int FirstId() const { return _entries.front().first; }

private:
    typename std::vector<Entry>::iterator At(int id) {
        return std::lower_bound(_entries.begin(), _entries.end(), id,
                                [](const Entry& e, int key) { return e.first < key; });
    }

    std::vector<Entry> _entries; // sorted by id
};

} // namespace engine
