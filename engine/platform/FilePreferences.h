#pragma once
// Preferences kept in a JSON file of keys to ints ({"COINS": 60, "Level": 3}).
//
// Every SetInt, DeleteKey and DeleteAll stores at once: the whole object goes to a temporary file
// beside the real one, which is fsynced and renamed over it, and then the directory is fsynced. A
// crash or power cut at any moment leaves either the old file or the new one, never half of one,
// and a SetInt that has returned is never lost. About 0.7 ms a store on an ext4 disk
// (bench_preferences): too much for every landing coin, so changes kept back (SetIntLater) go out
// together in one store, by the end of the frame or with the next store, and the destructor
// stores what is still kept.
//
// A key whose value is not an int (2.5, "3", 1e400, 3000000000) is left out, said on the error
// log, and the other keys are kept (PreferencesDecoder). A regular file that cannot be read, is
// above 1 MB, or is not such an object is never thrown away: it is moved aside to
// "<file>.corrupt-<UTC time>", the error log says so in one line, and the store starts empty. If
// it cannot even be moved, it is left alone and this run keeps its changes in memory only.
// Anything at the path that is not a regular file (a directory, a device, a FIFO, a socket) is
// never read, moved or stored over: one error line, and the run keeps its changes in memory.
// A save that is a link is read and stored through it (the target is replaced whole, the link
// stays), so a save kept elsewhere and linked in goes on working.
// A failed store keeps the value in memory and says so once on the error log, until a store works
// again.
//
// Called from the main thread only; a writer thread of its own may do the writing.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "engine/platform/JsonLine.h"
#include "engine/platform/PreferencesStore.h"

namespace engine {

class FilePreferences : public PreferencesStore {
public:
    // onStored runs after every change that reached the file (a store, a corrupt file moved
    // aside): the browser's provider copies its file system to the browser's storage there.
    // Where the stores are written. On a writer thread a store hands the whole new text over
    // and returns: the frame never waits for the disk (a store is two fsyncs, some milliseconds
    // on a busy disk), the file follows within one write, several stores handed over during one
    // write become one, and Flush (and the destructor) waits until all are written. On the
    // caller, each store is on disk when it returns. The browser always writes on the caller.
    enum class Writes { OnTheCaller, OnAWriterThread };

    explicit FilePreferences(std::filesystem::path file, std::function<void()> onStored = {},
                             Writes writes = Writes::OnTheCaller);
    ~FilePreferences() override;
    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

    // Empty when `file` can be a save: a regular file, or nothing yet (its folder is made at
    // the first store), reached through any links. Else what is there instead, to follow the
    // path in a message ("is a directory", "is a device", ...). `target` gets the file at the
    // end of the links.
    static std::string CheckPath(const std::filesystem::path& file, std::filesystem::path* target = nullptr);

    // $XDG_DATA_HOME/hoophop/prefs.json, else ~/.local/share/hoophop/prefs.json.
    static std::filesystem::path DefaultPath();

    using PreferencesStore::GetInt;
    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void SetIntLater(const std::string& key, int value, Due due) override;
    void DeleteKeyLater(const std::string& key, Due due) override;
    void EndFrame() override;
    void Flush() override;

    // Whole-file writes this store has made (or tried): what a change costs, for tests and
    // benchmarks. On a writer thread, those done so far.
    int Stores() const { return _stores; }
    // Whether a change is kept back that the file does not hold yet.
    bool Pending() const { return _pending; }

    const std::filesystem::path& File() const { return _file; }
    const std::map<std::string, int>& Values() const { return _values; }
    // Where a corrupt file found at start-up was moved; empty when none was.
    const std::filesystem::path& MovedAside() const { return _movedAside; }
    // The file could not be used and was left as it was: nothing is stored this run.
    bool ReadOnly() const { return _readOnly; }

private:
    // Room kept for the file's text: a save of a few dozen keys. A bigger one grows it once.
    static constexpr size_t SAVE_ROOM = 4096;
    // CheckPath without the folder: links and what is at their end.
    static std::string NotASaveFile(const std::filesystem::path& file, std::filesystem::path& target);
    void Load();
    void ReportBadKeys(const std::vector<std::string>& badKeys);
    struct Writer;
    void Store();
    // One whole-file write of `text`, and its report: on the caller, or on the writer thread.
    void Write(std::string_view text);
    void WriterLoop();
    void WaitForWriter();
    void KeepBack(Due due);
    // Sets and deletes a key, keeping the entries of deleted keys for the next new one.
    void Put(const std::string& key, int value);
    bool Remove(const std::string& key);
    // Returns an empty string on success, else what went wrong.
    std::string WriteAtomically(std::string_view text) const;

    std::filesystem::path _file;
    std::filesystem::path _target; // _file, or the file its links lead to
    std::filesystem::path _movedAside;
    // Where a store writes, worked out once: a store in play builds no paths.
    std::filesystem::path _directory;
    std::filesystem::path _temp;
    std::map<std::string, int> _values;
    // The file's text is written into kept room (as the dump would print it), so that a store in
    // play allocates nothing once the room has grown to the save's size.
    JsonLine _line;
    std::string _text;
    // Entries for new keys: made at the start and kept from deleted keys (a few), so that
    // setting a key in play allocates nothing (one of up to KEY_ROOM characters).
    static constexpr size_t SPARE_KEYS = 8;
    static constexpr size_t KEY_ROOM = 32;
    std::vector<std::map<std::string, int>::node_type> _spareKeys;
    std::function<void()> _onStored;
    bool _readOnly = false;      // a corrupt file could not be moved aside: never write over it
    bool _failureLogged = false; // one error line per run of failed stores
    bool _pending = false;       // a change kept back, not in the file yet
    bool _dueThisFrame = false;  // ... and one of them is due by the end of the frame
    std::atomic<int> _stores = 0;
    // Written on the writer thread when there is one: the failure flag and the store count are
    // then its own (the count is read across threads, so it is atomic).
    std::unique_ptr<Writer> _writer;
};

} // namespace engine
