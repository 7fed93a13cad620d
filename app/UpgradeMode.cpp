/*
 * Rewrites content files in their current form. Every reference goes through ContentUpgrade first;
 * a single file is then printed or written at once, while in-place results are collected and
 * nothing in the data folder is touched until all of them are known. The collected texts are tried
 * in a scratch copy of the folder, and the real files are replaced last, one by one. Both the copy
 * and the real folder are written through the same helper, which swaps in a finished file.
 */
#include "app/UpgradeMode.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <system_error>

#include "engine/audio/AudioLibrary.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentUpgrade.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "game/GameSeam.h"
#include "game/tools/ContentChecks.h"

namespace hoophop {
namespace fs = std::filesystem;

namespace {

// Gives both spellings of a file one reference: "templates/hoop.json" loses its last five
// characters and becomes "templates/hoop", which itself passes unchanged. A bare ".json" is kept,
// as nothing would be left of it.
std::string Reference(std::string file) {
    constexpr std::string_view SUFFIX = ".json";
    if (file.size() > SUFFIX.size() && file.compare(file.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0)
        file.resize(file.size() - SUFFIX.size());
    return file;
}

// Writes the whole text beside `target` and then puts it in its place, so a reader (or a run
// stopped half-way) sees the old file or the new one, never a part of one.
std::string WriteWhole(const fs::path& target, const std::string& text) {
    // The temporary stands in the target's own folder because a rename replaces a file in one step
    // only within a file system. For "hoop.json" and process 42 it is ".hoop.json.upgrade-42"; the
    // process id keeps two runs from sharing it.
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".upgrade-" +
                                                      std::to_string(static_cast<long>(::getpid())));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test, so that a full disk is noticed here and not after the old file
        // has been replaced. The block closes the stream before the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return "cannot be written";
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return "cannot be replaced (" + ec.message() + ")";
    }
    // Empty means written; otherwise the text is a reason that callers put after the file's name.
    return {};
}

// Every problem --validate would report in a folder (its warnings aside).
std::vector<engine::ContentError> Problems(const fs::path& dataDir) {
    // The game's and the audio library's checks run only on a folder the validator finds no errors
    // in. ValidateMode::Run goes through the same steps, and the two have to stay alike for the
    // promise about --validate to hold.
    std::vector<engine::ContentError> errors = engine::ContentValidator::Validate(dataDir, GameTypeRegistry(), LayerByName);
    if (!errors.empty()) return errors;
    engine::AssetDatabase content(dataDir, GameTypeRegistry(), LayerByName);
    errors = CheckGameContent(content, GAME_CONFIG, GAME_SCENE).errors;
    for (auto& e : engine::AudioLibrary::Check(content)) errors.push_back(std::move(e));
    return errors;
}

} // namespace

ExitCode UpgradeMode::Run() {
    engine::AssetDatabase content(_dataDir, GameTypeRegistry(), LayerByName);
    std::vector<std::string> refs;
    for (const auto& f : _files)
        if (!f.empty()) refs.push_back(Reference(f)); // a bare --upgrade gives one empty name
    if (refs.empty()) refs = content.Root().AllReferences(); // only --upgrade-in-place gets here
    if (!_inPlace && refs.size() != 1) {
        engine::Log::Error("--upgrade prints one file (or writes it with --upgrade-to); name one, or rewrite several "
                           "with --upgrade-in-place");
        return ExitCode::BadCommandLine;
    }

    engine::ContentUpgrade upgrade(content, GameTypeRegistry());
    // Keyed by reference, so a file given twice, as "hoop" and "hoop.json", is written and counted
    // once.
    std::map<std::string, std::string> rewritten; // reference -> text, the files that change
    bool clean = true;
    for (const auto& ref : refs) {
        auto result = upgrade.Upgrade(ref);
        for (const auto& e : result.errors) std::cerr << e.Text() << "\n";
        if (!result.errors.empty()) {
            // The loop goes on so that the problems of all the files are listed in one run, but
            // one bad file is enough to stop every rewrite.
            clean = false;
            continue;
        }
        // Goes to standard error because standard output may be carrying the upgraded text itself.
        for (const auto& change : result.changes) std::cerr << content.Root().Display(ref) << ": " << change << "\n";
        // A single file ends the run here, and its text is given even when nothing in it changed;
        // Changed() counts only in place.
        if (!_inPlace) {
            if (_to.empty()) {
                std::cout << result.text;
                return ExitCode::Ok;
            }
            // Asked before writing, since the rename would put a new file over whatever stands at
            // the path: a device such as /dev/null would be replaced, not written to.
            if (std::string why = engine::BoundedFile::NotARegularFile(_to); !why.empty()) {
                engine::Log::Error("--upgrade-to " + _to + " " + why);
                return ExitCode::BadCommandLine;
            }
            if (std::string why = WriteWhole(_to, result.text); !why.empty()) {
                engine::Log::Error("--upgrade-to " + _to + " " + why);
                return ExitCode::Failed;
            }
            return ExitCode::Ok;
        }
        if (result.Changed()) rewritten[ref] = result.text;
    }
    if (!clean) {
        std::cerr << "nothing rewritten: the files above have problems; mend them first\n";
        return ExitCode::Failed;
    }
    if (rewritten.empty()) {
        std::cerr << "every file is in the current form: " << _dataDir.string() << "\n";
        return ExitCode::Ok;
    }

    // The rewritten folder is checked whole, in a copy, before anything in the folder changes.
    std::string pattern = (fs::temp_directory_path() / "hoophop-upgrade-XXXXXX").string();
    // mkdtemp fills in the X's within `pattern` itself, which from here on names the real folder.
    if (!::mkdtemp(pattern.data())) {
        engine::Log::Error("--upgrade-in-place: no folder for the check");
        return ExitCode::Failed;
    }
    const fs::path scratch = fs::path(pattern) / "data";
    std::error_code ec;
    fs::copy(_dataDir, scratch, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    std::vector<engine::ContentError> problems;
    if (!ec) {
        for (const auto& [ref, text] : rewritten) {
            fs::path file;
            std::string reason;
            engine::ContentRoot(scratch).Locate(ref, file, reason);
            if (!WriteWhole(file, text).empty()) ec = std::make_error_code(std::errc::io_error);
        }
        if (!ec) problems = Problems(scratch);
    }
    fs::remove_all(pattern, ec);
    if (ec) {
        engine::Log::Error("--upgrade-in-place: the check's copy of " + _dataDir.string() + " could not be made");
        return ExitCode::Failed;
    }
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << p.Text() << "\n";
        std::cerr << "nothing rewritten: the rewritten content would not pass --validate\n";
        return ExitCode::Failed;
    }
    // Each file is replaced whole, but the set is not: a failure ends the run with the files
    // before it, in the map's order, already rewritten.
    for (const auto& [ref, text] : rewritten) {
        fs::path file;
        std::string reason;
        content.Root().Locate(ref, file, reason);
        if (std::string why = WriteWhole(file, text); !why.empty()) {
            engine::Log::Error(content.Root().Display(ref) + " " + why);
            return ExitCode::Failed;
        }
    }
    std::cerr << rewritten.size() << (rewritten.size() == 1 ? " file" : " files") << " rewritten in the current form: "
              << _dataDir.string() << "\n";
    return ExitCode::Ok;
}

} // namespace hoophop
