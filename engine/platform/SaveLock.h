#pragma once
// One game per save. Two runs storing the same save would each write their own level and coins
// over the other's, and the save would go backwards; so a run holds an advisory lock on a file
// beside the save ("<save>.lock", made once and left there: removing it would let a third run
// lock a new file while the first still holds the old one) from before the save is read until
// after its last store. The kernel drops the lock when the process ends, however it ends, so a
// killed run never leaves the save locked.
#include <filesystem>
#include <string>

namespace engine {

class SaveLock {
public:
    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Locks the save `file` (the file itself, at the end of any links, so two links to one save
    // share its lock). Empty on success; else why not, to follow the save's path in a message:
    // "is in use by another run of the game (process 1234)".
    std::string Acquire(const std::filesystem::path& file);
    bool Held() const { return _fd >= 0; }
    static std::filesystem::path LockFileOf(const std::filesystem::path& file);

private:
    int _fd = -1;
};

} // namespace engine
