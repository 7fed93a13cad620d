#include "engine/platform/FilePreferences.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferencesDecoder.h"
#include "engine/platform/ProcessTag.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ErrnoText(int e) { return std::strerror(e); }

fs::path DirectoryOf(const fs::path& file) {
    fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Makes a rename or a new file in dir durable. Some filesystems cannot fsync a directory (EINVAL);
// there is nothing better to do on those.
int SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

// Renames without ever replacing an existing file, so one moved-aside file never buries another.
int MoveNoReplace(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has neither renameat2 nor hard links; the page is the only
    // process on it, so a check before the rename cannot be raced.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int e = errno;
    if (e != EINVAL && e != ENOSYS) return e;
    // Filesystems without RENAME_NOREPLACE: link refuses an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
#endif
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Follows a chain of links to the file at its end, which need not exist (a link to nothing is a
// save not made yet). Sets `problem` for a chain that never ends.
fs::path FollowLinks(const fs::path& file, std::string& problem) {
    fs::path at = file;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::error_code ec;
        fs::path to = fs::read_symlink(at, ec);
        if (ec) return at;
        at = to.is_absolute() ? to : DirectoryOf(at) / to;
    }
    problem = "is a link that leads round in a circle";
    return file;
}

// Temporary files are named "<file>.tmp.<pid>": two processes storing the same file never share
// one, and one left by a process that was killed mid-store can be recognised and cleared.
fs::path TempPathFor(const fs::path& file, pid_t pid) {
    fs::path tmp = file;
    tmp += ".tmp." + std::to_string(pid);
    return tmp;
}

void RemoveStaleTemps(const fs::path& file) {
    std::error_code ec;
    std::string prefix = file.filename().string() + ".tmp.";
    for (fs::directory_iterator it(DirectoryOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::optional<pid_t> pid = ProcessTag::Parse(name.substr(prefix.size()));
        if (pid && (*pid == ::getpid() || ProcessTag::Gone(*pid))) fs::remove(it->path(), ec);
    }
}

} // namespace

// The writer thread: the newest whole text waiting to be written, and whether a write is under
// way. A text handed over while an older one waits replaces it: only the newest is written. The
// two texts swap their kept room, so handing one over allocates nothing.
struct FilePreferences::Writer {
    std::mutex mutex;
    std::condition_variable changed;
    std::string next;
    bool hasNext = false;
    std::string writing; // the writer thread's own
    bool busy = false;
    bool stop = false;
    std::thread thread;
};

FilePreferences::FilePreferences(fs::path file, std::function<void()> onStored, Writes writes)
    : _file(std::move(file)), _line(SAVE_ROOM, 2), _onStored(std::move(onStored)) {
    Load();
    _directory = DirectoryOf(_target);
    _temp = TempPathFor(_target, ::getpid());
    _text.reserve(SAVE_ROOM);
    // Entries for the first few keys set in play (a claim's, at the first win), made now with
    // room for a key's text.
    _spareKeys.reserve(SPARE_KEYS);
    std::map<std::string, int> made;
    for (size_t i = 0; i < SPARE_KEYS; ++i) {
        std::string key;
        key.reserve(KEY_ROOM);
        key = std::to_string(i);
        made.emplace(std::move(key), 0);
    }
    while (!made.empty()) _spareKeys.push_back(made.extract(made.begin()));
#ifndef __EMSCRIPTEN__
    if (writes == Writes::OnAWriterThread && !_readOnly) {
        _writer = std::make_unique<Writer>();
        _writer->next.reserve(SAVE_ROOM);
        _writer->writing.reserve(SAVE_ROOM);
        _writer->thread = std::thread([this] { WriterLoop(); });
    }
#else
    (void)writes; // a page has one thread: its stores are written on it
#endif
}

void FilePreferences::WriterLoop() {
    // The stop signals are the main thread's to take: this thread only writes.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(_writer->mutex);
    for (;;) {
        _writer->changed.wait(lock, [this] { return _writer->hasNext || _writer->stop; });
        if (!_writer->hasNext) return; // stopped with nothing left to write
        _writer->writing.swap(_writer->next);
        _writer->hasNext = false;
        _writer->busy = true;
        lock.unlock();
        Write(_writer->writing);
        lock.lock();
        _writer->busy = false;
        _writer->changed.notify_all();
    }
}

void FilePreferences::WaitForWriter() {
    if (!_writer) return;
    std::unique_lock lock(_writer->mutex);
    _writer->changed.wait(lock, [this] { return !_writer->hasNext && !_writer->busy; });
}

std::string FilePreferences::NotASaveFile(const fs::path& file, fs::path& target) {
    std::string problem;
    target = FollowLinks(file, problem);
    return problem.empty() ? BoundedFile::NotARegularFile(target) : problem;
}

std::string FilePreferences::CheckPath(const fs::path& file, fs::path* target) {
    fs::path at;
    std::string problem = NotASaveFile(file, at);
    if (target) *target = at;
    if (!problem.empty()) return problem;
    // The folder may be missing (it is made at the first store), but not something else.
    std::error_code ec;
    for (fs::path dir = at.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        fs::file_status st = fs::status(dir, ec);
        if (fs::is_directory(st)) break;
        if (fs::exists(st)) return "is inside " + Quoted(dir) + ", which is not a folder";
        if (dir == dir.parent_path()) break;
    }
    return {};
}

fs::path FilePreferences::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "hoophop" / "prefs.json";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "hoophop" / "prefs.json";
    return fs::path("prefs.json");
}

FilePreferences::~FilePreferences() {
    Flush();
    if (!_writer) return;
    {
        std::lock_guard lock(_writer->mutex);
        _writer->stop = true;
    }
    _writer->changed.notify_all();
    _writer->thread.join();
}

bool FilePreferences::HasKey(const std::string& key) const { return _values.count(key) != 0; }

int FilePreferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void FilePreferences::Put(const std::string& key, int value) {
    auto it = _values.lower_bound(key);
    if (it != _values.end() && it->first == key) {
        it->second = value;
        return;
    }
    if (_spareKeys.empty()) {
        _values.emplace_hint(it, key, value);
        return;
    }
    // A key deleted before and set again (a claim's, every level) goes into the entry it left.
    auto entry = std::move(_spareKeys.back());
    _spareKeys.pop_back();
    entry.key() = key;
    entry.mapped() = value;
    _values.insert(it, std::move(entry));
}

bool FilePreferences::Remove(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return false;
    if (_spareKeys.size() < SPARE_KEYS) _spareKeys.push_back(_values.extract(it));
    else _values.erase(it);
    return true;
}

void FilePreferences::SetInt(const std::string& key, int value) {
    Put(key, value);
    Store();
}

void FilePreferences::DeleteKey(const std::string& key) {
    if (Remove(key)) Store();
}

void FilePreferences::DeleteAll() {
    _values.clear();
    Store();
}

void FilePreferences::SetIntLater(const std::string& key, int value, Due due) {
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    Put(key, value);
    KeepBack(due);
}

void FilePreferences::DeleteKeyLater(const std::string& key, Due due) {
    if (Remove(key)) KeepBack(due);
}

void FilePreferences::KeepBack(Due due) {
    _pending = true;
    if (due == Due::EndOfFrame) _dueThisFrame = true;
}

void FilePreferences::EndFrame() {
    if (_dueThisFrame) Store();
}

void FilePreferences::Flush() {
    if (_pending) Store();
    WaitForWriter();
}

void FilePreferences::Load() {
    // A save that is a link is read and stored through it: the link stays, and what it points at
    // is replaced whole, the way the file itself would be.
    std::string unusable = NotASaveFile(_file, _target);
    if (!unusable.empty()) {
        // Only a regular file is ever read, stored over or moved aside: anything else there (a
        // device, a folder, a FIFO) belongs to someone else and is left as it is.
        _readOnly = true;
        Log::Error("Preferences file " + Quoted(_file) + " " + unusable +
                   "; left it untouched, started with no preferences and will not store any this run");
        return;
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(_target, ec))) return; // first run
    RemoveStaleTemps(_target);

    std::string bytes;
    std::string problem = BoundedFile::Read(_target, PreferencesDecoder::MAX_FILE_BYTES, "a preferences file", bytes);
    if (problem.empty()) {
        PreferencesDecoder::Result decoded = PreferencesDecoder::Decode(bytes);
        problem = decoded.problem;
        if (problem.empty()) {
            _values = std::move(decoded.values);
            ReportBadKeys(decoded.badKeys);
            return;
        }
    }

    fs::path base = _target;
    base += ".corrupt-" + UtcStamp();
    fs::path aside = base;
    int moveError = 0;
    for (int n = 2; n < 1000; ++n) {
        moveError = MoveNoReplace(_target, aside);
        if (moveError != EEXIST) break;
        aside = base;
        aside += "-" + std::to_string(n);
    }
    if (moveError == 0) {
        SyncDirectory(DirectoryOf(_target));
        if (_onStored) _onStored();
        _movedAside = aside;
        Log::Error("Preferences file " + Quoted(_file) + " " + problem + "; moved it to " + Quoted(aside) +
                   " and started with no preferences");
    } else {
        _readOnly = true;
        Log::Error("Preferences file " + Quoted(_file) + " " + problem + " and could not be moved aside (" +
                   ErrnoText(moveError) +
                   "); left it untouched, started with no preferences and will not store any this run");
    }
}

void FilePreferences::ReportBadKeys(const std::vector<std::string>& badKeys) {
    // A value the game cannot use is left out and the rest of the file is kept; the file itself
    // loses the bad value at the next store. A file of nothing but bad keys still gets a short
    // report.
    constexpr size_t SHOWN = 5;
    for (size_t i = 0; i < badKeys.size() && i < SHOWN; ++i)
        Log::Error("Preferences file " + Quoted(_file) + ": " + badKeys[i] + "; left that key out and kept the others");
    if (badKeys.size() > SHOWN)
        Log::Error("Preferences file " + Quoted(_file) + ": " + std::to_string(badKeys.size() - SHOWN) +
                   " more keys hold values that are not ints; left them out too");
}

void FilePreferences::Store() {
    // Whatever was kept back goes out with this store, or is given up with it: a failed store
    // has said so on the error log, and trying again every frame would only repeat it.
    _pending = _dueThisFrame = false;
    if (_readOnly) return;
    // The text the dump prints for the values, indented by 2; a key outside plain ASCII (a save
    // edited by hand) is left to the dump itself, which writes the same bytes.
    _line.Begin();
    for (const auto& [key, value] : _values) _line.Integer(key, value);
    std::string_view text = _line.End();
    std::string dumped;
    if (!_line.Plain()) text = dumped = nlohmann::json(_values).dump(2);
    if (!_writer) {
        _text.assign(text);
        _text += '\n';
        Write(_text);
        return;
    }
    {
        std::lock_guard lock(_writer->mutex);
        _writer->next.assign(text);
        _writer->next += '\n';
        _writer->hasNext = true;
    }
    _writer->changed.notify_all();
}

void FilePreferences::Write(std::string_view text) {
    ++_stores;
    std::string problem = WriteAtomically(text);
    if (problem.empty()) {
        _failureLogged = false;
        if (_onStored) _onStored();
        return;
    }
    if (_failureLogged) return;
    _failureLogged = true;
    Log::Error("Could not store preferences in " + Quoted(_file) + ": " + problem +
               "; the change is kept in memory for this run");
}

std::string FilePreferences::WriteAtomically(std::string_view text) const {
    const fs::path& dir = _directory;
    std::error_code ec;
    // The folder is made at the first store (or again, if it went): a store into one that is
    // there only looks.
    if (!fs::is_directory(dir, ec)) {
        fs::path existing = dir;
        while (!existing.empty() && !fs::exists(existing, ec)) existing = existing.parent_path();
        if (fs::create_directories(dir, ec)) {
            // New directories are entries in their parents: make those durable too, or the first
            // store could vanish with its directory after a power cut.
            for (fs::path p = dir; !p.empty() && p != existing; p = p.parent_path()) SyncDirectory(DirectoryOf(p));
        }
        if (ec) return "cannot create directory " + Quoted(dir) + " (" + ec.message() + ")";
    }

    const fs::path& tmp = _temp;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + Quoted(tmp) + " (" + ErrnoText(errno) + ")";
    auto fail = [&](const char* what) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return std::string(what) + " " + Quoted(tmp) + " (" + ErrnoText(e) + ")";
    };
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += size_t(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return "cannot close " + Quoted(tmp) + " (" + ErrnoText(e) + ")";
    }
    if (::rename(tmp.c_str(), _target.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return "cannot rename " + Quoted(tmp) + " over it (" + ErrnoText(e) + ")";
    }
    if (int e = SyncDirectory(dir))
        return "stored, but cannot flush directory " + Quoted(dir) + " (" + ErrnoText(e) + ")";
    return {};
}

} // namespace engine
