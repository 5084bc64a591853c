// Writing key files: one key straight into place, a set of keys through the journal, and the
// journal's completion when the store opens and closes.
//
// The journal holds the new text of every key a set commits, until those key files are synced.
// A set is committed when its journal is renamed into place: before that nothing has changed (the
// new key files are only temporary files, written first so that a full disk fails the set before
// it begins); after it, the journal has every new text, so whatever happens to the process the
// next open of the store writes them all. Key files renamed into place after the commit are not
// synced one by one (that would cost a sync per key); the journal stays, merged with the next
// set, until the store closes or next opens, which writes its keys for good and removes it. A
// single key that the journal does not hold is written and synced straight into place, as it
// always was.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/log.h"
#include "platform/save/save_files.h"
#include "platform/save/save_journal.h"
#include "platform/save/save_store.h"

namespace dustrun {
namespace fs = std::filesystem;
using savefiles::ErrnoText;
using savefiles::FolderLock;
using savefiles::TempFile;

namespace {

void Log(std::string_view key, std::string_view what) {
    DebugLog::Write("save key " + savefiles::Quoted(key) + " " + std::string(what));
}

// What tells one journal file from another: it is only ever replaced by a rename, never
// changed in place.
JournalIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace

std::string SaveFailureReason(const SaveFailure& failure) {
    switch (failure.error) {
        case 0:
            return "a value could not be written";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "the disk is full";
        case EROFS:
            return "the save folder is read-only";
        case EACCES:
        case EPERM:
            return "the game may not write to the save folder";
        case ENOTDIR:
        case EEXIST:
        case EISDIR:
            return "the save folder is blocked by a file of the same name";
        default:
            return ErrnoText(failure.error);
    }
}

std::vector<SaveWrite> SaveStore::ReadJournal(bool& damaged, std::string& why) {
    damaged = false;
    const fs::path path = folder_ / kJournalName;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        journalCache_.reset();
        return {};
    }
    // The journal this store wrote last, unless another writer has replaced it since.
    if (journalCache_ && journalCache_->identity == IdentityOf(st)) return journalCache_->writes;
    journalCache_.reset();
    std::string text;
    switch (savefiles::ReadCapped(path, kMaxJournalBytes, text, why)) {
        case savefiles::ReadResult::Missing:
            return {};
        case savefiles::ReadResult::Failed:
            damaged = true;
            return {};
        case savefiles::ReadResult::Ok:
            break;
    }
    if (auto writes = savejournal::Decode(text, &why)) return std::move(*writes);
    damaged = true;
    return {};
}

bool SaveStore::Fail(std::string_view key, const std::string& what, int error) {
    Log(key, what);
    lastFailure_ = SaveFailure{std::string(key), what, error};
    ++failureCount_;
    return false;
}

bool SaveStore::Commit(std::vector<SaveWrite> writes) {
    if (writes.empty()) return true;
    for (const SaveWrite& w : writes) {
        if (auto why = KeyError(w.key))
            return Fail(w.key, "refused: " + *why + "; nothing written", 0);
        // A load reads no file larger than this: a longer value would be stored and then read
        // back as the default.
        if (w.text.size() > kMaxValueBytes)
            return Fail(w.key,
                        "refused: the value takes " + std::to_string(w.text.size()) +
                            " bytes, more than the " + std::to_string(kMaxValueBytes) +
                            " a key can hold; nothing written",
                        0);
    }
    std::vector<SaveWrite> set;
    savejournal::Merge(set, writes);
    const std::string& first = set.front().key;

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        return Fail(
            first,
            "not written: cannot create the folder " + folder_.string() + ": " + ec.message(),
            ec.value());
    FolderLock lock(folder_);
    if (!lock.ok())
        return Fail(first, "not written: cannot lock the folder: " + ErrnoText(lock.error()),
                    lock.error());
    bool damaged = false;
    std::string why;
    std::vector<SaveWrite> journal = ReadJournal(damaged, why);
    if (damaged) DebugLog::Write("save store replaces a damaged journal (" + why + ")");
    bool journalHasKey = false;
    for (const SaveWrite& j : journal)
        for (const SaveWrite& w : set) journalHasKey = journalHasKey || j.key == w.key;

    if (set.size() == 1 && !journalHasKey) {
        // Write a temporary file and rename it over the key, so a crash or a full disk leaves
        // either the old value or the new one, never half a file.
        TempFile temp = TempFile::Create(folder_);
        if (temp.fd < 0)
            return Fail(first,
                        "not written: cannot create a temporary file: " + ErrnoText(temp.error),
                        temp.error);
        if (!temp.Write(set[0].text, true))
            return Fail(first, "not written: writing failed: " + ErrnoText(temp.error), temp.error);
        if (!temp.RenameTo(folder_ / fs::path(first)))
            return Fail(first, "not written: renaming into place failed: " + ErrnoText(temp.error),
                        temp.error);
        // The value is in place; a folder that cannot be synced is not worth failing it for.
        lock.Sync();
        return true;
    }

    std::vector<TempFile> temps;
    temps.reserve(set.size());
    for (const SaveWrite& w : set) {
        TempFile temp = TempFile::Create(folder_);
        if (temp.fd < 0)
            return Fail(w.key,
                        "not written: cannot create a temporary file: " + ErrnoText(temp.error),
                        temp.error);
        if (!temp.Write(w.text, false))
            return Fail(w.key, "not written: writing failed: " + ErrnoText(temp.error), temp.error);
        temps.push_back(std::move(temp));
    }
    savejournal::Merge(journal, set);
    TempFile journalTemp = TempFile::Create(folder_);
    const auto journalFailed = [&](const std::string& step) {
        return Fail(
            first,
            "not written: the journal's " + step + " failed: " + ErrnoText(journalTemp.error),
            journalTemp.error);
    };
    if (journalTemp.fd < 0) return journalFailed("creation");
    if (!journalTemp.Write(savejournal::Encode(journal), true)) return journalFailed("writing");
    struct stat written {};
    const bool known = ::fstat(journalTemp.fd, &written) == 0;
    if (!journalTemp.RenameTo(folder_ / kJournalName)) return journalFailed("renaming");
    // Committed. A rename changes the file's ctime: look again for the identity to remember.
    if (known && ::lstat((folder_ / kJournalName).c_str(), &written) == 0)
        journalCache_ = JournalCache{IdentityOf(written), journal};
    if (int e = lock.Sync())
        DebugLog::Write("save store could not sync its folder: " + ErrnoText(e));
    bool ok = true;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (!temps[i].RenameTo(folder_ / fs::path(set[i].key)))
            ok = Fail(set[i].key,
                      "not put in place: renaming failed: " + ErrnoText(temps[i].error) +
                          "; the journal writes it at the next start",
                      temps[i].error);
    }
    return ok;
}

void SaveStore::FinishJournal(bool atOpen) {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return;
    FolderLock lock(folder_);
    if (!lock.ok()) return;
    bool damaged = false;
    std::string why;
    const std::vector<SaveWrite> journal = ReadJournal(damaged, why);
    const fs::path journalPath = folder_ / kJournalName;
    if (damaged) {
        // Renamed into place only once whole and synced, a journal is damaged only by the disk;
        // its set either was put in place or never committed.
        DebugLog::Write("save store dropped a damaged journal (" + why + ")");
        ::unlink(journalPath.c_str());
        lock.Sync();
    } else if (!journal.empty()) {
        for (const SaveWrite& w : journal) {
            TempFile temp = TempFile::Create(folder_);
            if (temp.fd < 0 || !temp.Write(w.text, true) ||
                !temp.RenameTo(folder_ / fs::path(w.key))) {
                // Kept: the next open tries again.
                Log(w.key, "not written from the journal: " + ErrnoText(temp.error));
                savefiles::RemoveStrayTemps(folder_);
                return;
            }
        }
        if (lock.Sync() == 0) {
            ::unlink(journalPath.c_str());
            lock.Sync();
        }
        journalCache_.reset();
        if (atOpen)
            DebugLog::Write("save store finished a save of " + std::to_string(journal.size()) +
                            " keys that was cut short");
    }
    savefiles::RemoveStrayTemps(folder_);
}

}  // namespace dustrun
