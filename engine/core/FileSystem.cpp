/*
 * Builds one case-insensitive name space over the data folder, its zip packs, the user folder and
 * that folder's packs. Keys are lower case and '/' separated; each entry records its source (empty
 * for a plain data file, "#common#" for a user file, otherwise the pack's name), so openRead knows
 * where to read. The constructor's order sets precedence: user files over user packs, over plain
 * data files, over data packs; m_baseNames keeps what a name falls back to when its user file
 * goes. All writes go to the user folder through cAtomicFile, and unusable user files are set
 * aside as ".bad" copies or held so writes refuse them. m_forgetHook hears of each changed name.
 */
#include "engine/core/FileSystem.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/ExceptionLog.h"
#include "engine/core/PackFinder.h"
#include "engine/core/PackPool.h"
#include "engine/core/String.h"
#include "engine/core/System.h"
#include "engine/core/XmlDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Engine {

namespace {

// Entries with this source have dataFlag 0 and a path relative to the user folder.
const char* const USER_SOURCE = "#common#";

// Backslashes become '/', so Windows-style names reach the same keys.
std::string slashed(std::string text) {
    replaceChar(text, '\\', '/');
    return text;
}

std::wstring slashed(std::wstring text) {
    replaceChar(text, L'\\', L'/');
    return text;
}

std::string utf8(const std::wstring& text) {
    std::string out;
    wideToUtf8(text, out);
    return out;
}

std::wstring wide(const std::string& text) {
    std::wstring out;
    utf8ToWide(text, out);
    return out;
}

// An empty folder becomes "/".
std::wstring withTrailingSlash(std::wstring folder) {
    if (folder.empty() || folder.back() != L'/')
        folder += L'/';
    return folder;
}

// Examples: "packs/Data.ZIP" gives "zip"; "a.b/c" gives "", as the dot lies in a folder name;
// "file." gives "".
std::string extensionOf(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return std::string();
    return lowerCaseNarrow(name.substr(dot + 1));
}

// The folders of a path, every '/' on; failures are ignored (the folder may exist).
void createFolders(const std::string& path) {
    // Example: "a/b/c.txt" creates "a/b"; a path without a slash, or with only a leading one,
    // creates nothing.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return;
    std::error_code error;
    fs::create_directories(fs::path(path.substr(0, slash)), error);
}

// The folder the user folder is named by: the constants' "app_directory" of "game", else its
// "window_title".
std::wstring readAppDirectory() {
    // Backslashes are converted in app_directory only; an exception from reading the constants
    // propagates, and a missing value throws a const char*.
    cXmlDocument constants("sys/constants.xml");
    IXmlNode* game = nullptr;
    std::wstring folder;
    if (constants.findNode("game", game)) {
        folder = slashed(game->getAttribute(L"app_directory"));
        if (folder.empty())
            folder = game->getAttribute(L"window_title");
    }
    if (folder.empty())
        throw "app_directory not defined.";
    return folder;
}

// Relative paths ('/' separated, UTF-8 as on disk) of every file under folder; entries whose
// names begin with '.' are left out, with their contents. With unusable, a link that loops goes
// there instead: no name stands for it.
void listRelative(const std::string& folder, const std::string& prefix, std::vector<std::string>& out, bool recursive,
                  int depth = 0, std::vector<std::string>* unusable = nullptr) {
    // A folder link that points up the tree must not recurse forever.
    constexpr int MAX_DEPTH = 32;
    // A folder that cannot be opened, or an iteration error, ends the listing without a report.
    std::error_code error;
    fs::directory_iterator it(fs::path(folder + prefix), error), end;
    for (; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // This also hides the temporaries of atomic writes.
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code typeError;
        // is_directory follows links, so a link to a folder is descended; past depth 32 a folder
        // is skipped.
        if (it->is_directory(typeError)) {
            if (recursive && depth < MAX_DEPTH)
                listRelative(folder, prefix + name + "/", out, true, depth + 1, unusable);
        } else if (unusable && typeError.value() == ELOOP) {
            unusable->push_back(prefix + name);
        } else {
            out.push_back(prefix + name);
        }
    }
}

// A write cut short by a crash leaves its temporary file ("." + name + ".tmp-" + six characters)
// beside the target; nothing else will ever remove it.
bool isStaleTemporary(const std::string& name) {
    // Example: ".save.xml.tmp-a1B2c3" has the marker at 9 and 9 + 5 + 6 = 20 characters; marker >
    // 1 needs a name between the leading dot and ".tmp-".
    const size_t marker = name.rfind(".tmp-");
    return name.size() > 1 && name[0] == '.' && marker != std::string::npos && marker > 1 &&
           marker + 5 + 6 == name.size();
}

// Links to folders are not followed; folders whose names begin with '.' are searched too.
void removeStaleTemporaries(const std::string& folder, int depth = 0) {
    constexpr int MAX_DEPTH = 32;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error), end;
    for (; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            if (depth < MAX_DEPTH && !it->is_symlink(typeError))
                removeStaleTemporaries(it->path().string(), depth + 1);
        } else if (isStaleTemporary(name)) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

} // namespace

// The file system is the singleton instance of IFileSystem.
IFileSystem* getFileSystem() {
    return IFileSystem::getInstance();
}

namespace {

// Far more copies than a player makes; past them the folder is not the game's to fill.
constexpr int32_t MAX_BAD_COPIES = 999;

// Examples: "save.xml" with 1 gives "save.xml.bad", with 2 "save.xml.bad.2".
std::string badCopyName(const std::string& name, int32_t number) {
    return name + (number == 1 ? ".bad" : ".bad." + std::to_string(number));
}

// Whatever is there on disk (a file, a folder, a link) takes the name, as does a file of the
// name space.
bool nameTaken(IFileSystem& files, const std::string& name) {
    // symlink_status counts a dangling link or one that loops as taken; an error counts as free.
    std::error_code error;
    return files.exists(name) || fs::exists(fs::symlink_status(userFilePath(files, name), error));
}

} // namespace

// The bytes come through the name space, so readFile picks them up wherever the name points. The
// copy goes through openWrite with create set and so becomes a user file. Any exception, from
// reading to the close that commits the copy, is logged and gives NOT_WRITTEN.
eBadCopy keepBadCopy(IFileSystem& files, const std::string& name, std::string* copyName) {
    try {
        std::vector<uint8_t> bytes;
        if (files.readFile(name, bytes) <= 0)
            return eBadCopy::EMPTY;
        // An earlier copy may be all that is left of the player's progress: a later one goes
        // beside it.
        int32_t number = 1;
        // Example: with ".bad" and ".bad.2" taken, the copy is ".bad.3".
        while (nameTaken(files, badCopyName(name, number)))
            if (++number > MAX_BAD_COPIES)
                throw std::string("every name up to \"" + badCopyName(name, MAX_BAD_COPIES) + "\" is taken");
        const std::string badName = badCopyName(name, number);
        // The name is given out before the copy is written.
        if (copyName)
            *copyName = badName;
        std::unique_ptr<cFile> copy = files.openWrite(badName, true);
        if (copy->write(bytes.data(), int32_t(bytes.size())) != int32_t(bytes.size()))
            throw std::string("short write");
        copy->close();
        return eBadCopy::KEPT;
    } catch (...) {
        logException("No copy of \"" + userFilePath(files, name) + "\" can be kept: ", std::current_exception());
        return eBadCopy::NOT_WRITTEN;
    }
}

// Examples: "Save.BAD" and "save.bad.12" are copy names; "save.bad.", "save.bad.x" and
// "save.badge" are not.
bool isBadCopyName(const std::string& name) {
    const std::string lower = lowerCaseNarrow(name);
    const size_t mark = lower.rfind(".bad");
    if (mark == std::string::npos)
        return false;
    const std::string number = lower.substr(mark + 4);
    return number.empty() ||
           (number.size() > 1 && number[0] == '.' &&
            std::all_of(number.begin() + 1, number.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The name is lower-cased, so it may differ from the spelling on disk.
std::string userFilePath(IFileSystem& files, const std::string& name) {
    std::string shown;
    wideToUtf8(files.getUserFolder(), shown);
    return shown + lowerCaseNarrow(name);
}

// Only what is a regular file or a folder gets the size check; a size that cannot be read, as for
// a folder, adds no reason.
std::string whyNoUserFile(const std::string& path) {
    std::string why = whyNotRegularFile(path);
    std::error_code error;
    const uintmax_t size = why.empty() ? fs::file_size(fs::path(path), error) : 0;
    if (!error && size > uintmax_t(MAX_USER_FILE_SIZE))
        why = "it holds " + std::to_string(size) + " bytes, more than any file the game writes";
    return why;
}

// Without a copy the file is held: writes refuse it and reads fall back to the base entry.
// Otherwise it is deleted, and where the delete fails its name is forgotten all the same. Returns
// false only for a held file.
bool setUserFileAside(IFileSystem& files, const std::string& name, const std::string& why) {
    const std::string shown = userFilePath(files, name);
    std::string badName;
    const eBadCopy copy = keepBadCopy(files, name, &badName);
    if (copy == eBadCopy::NOT_WRITTEN) {
        files.holdUserFile(name);
        logError("The file \"" + shown +
                 "\" of the user folder cannot be used and stays as it is, not written over (no copy of it can be "
                 "kept): " +
                 why);
        return false;
    }
    if (!files.deleteFile(name))
        files.forgetUserFile(name);
    logError(
        "The file \"" + shown + "\" of the user folder cannot be used" +
        (copy == eBadCopy::KEPT ? " and is set aside as \"" + userFilePath(files, badName) + "\"" : " and is deleted") +
        ": " + why);
    return true;
}

cFileSystem::cFileSystem(const std::wstring& dataFolder, const std::string& packExtension, PackFilter packFilter)
    : m_dataFolder(withTrailingSlash(slashed(dataFolder))), m_packExtension(lowerCaseNarrow(packExtension)),
      m_packFilter(std::move(packFilter)), m_packPool(std::make_shared<cPackPool>()) {
    std::vector<std::string> dataFiles;
    listRelative(utf8(m_dataFolder), "", dataFiles, true);
    // The first pass also collects the data folder's packs for scanPacks; the second puts plain
    // files back over pack entries of the same name.
    registerNames(dataFiles, "", m_names);
    scanPacks(m_dataFolder, 1, m_names);
    // A plain file beats a pack entry of the same name.
    registerNames(dataFiles, "", m_names);

    std::wstring appDirectory = readAppDirectory();
    // The user folder is the common application-data folder plus the application folder and a '/'.
    m_userFolder = withTrailingSlash(slashed(getCommonAppDataFolder())) + appDirectory + L"/";
    createFolders(utf8(m_userFolder));
    // Temporaries left by a write cut short are removed at each start.
    removeStaleTemporaries(utf8(m_userFolder));

    // The data folder's packs are dropped so that only the user folder's packs are scanned below;
    // m_baseNames takes the names as they stand before any user file.
    m_packs.clear();
    m_baseNames = m_names;
    std::vector<std::string> userFiles;
    std::vector<std::string> loops;
    listRelative(utf8(m_userFolder), "", userFiles, true, 0, &loops);
    // A FIFO, a socket or a device, or a file far larger than the game writes (packs aside), is
    // never opened: the name falls back as for a link that loops, and the thing stays as it is,
    // never written over or deleted.
    std::vector<std::string> usable;
    for (const std::string& file : userFiles) {
        const std::string path = utf8(m_userFolder) + file;
        // A pack only has to be a regular file; other files must also fit MAX_USER_FILE_SIZE.
        const std::string why = extensionOf(file) == m_packExtension ? whyNotRegularFile(path) : whyNoUserFile(path);
        if (why.empty()) {
            usable.push_back(file);
            continue;
        }
        logError("The file \"" + path + "\" of the user folder cannot be opened and is left as it is: " + why);
        // Held names keep their spelling on disk; openWrite refuses them.
        m_held[lowerCaseNarrow(file)] = cHeldFile{file, why};
    }
    userFiles.swap(usable);
    // Assignment, so user files replace data entries of the same name in m_names.
    registerNames(userFiles, USER_SOURCE, m_names);
    // As if it were not there: the shipped or a fresh file is used, and writes refuse the link.
    for (const std::string& loop : loops)
        logError("The file \"" + utf8(m_userFolder) + loop +
                 "\" of the user folder cannot be opened and is left as it is: " + std::strerror(ELOOP));
    // User pack entries overwrite data-folder entries in m_baseNames, so a name whose user file
    // goes falls back to them.
    scanPacks(m_userFolder, 0, m_baseNames);
    // Entries of the data folder and of the user's packs only where no user file has the name.
    for (const auto& [name, entry] : m_baseNames)
        m_names.emplace(name, entry);
}

// Pack streams share this pool through the shared pointer.
cFileSystem::~cFileSystem() {
    m_packPool->clear();
}

// Pack files go to m_packs instead of the names; a later file of the same key replaces an earlier
// one.
void cFileSystem::registerNames(const std::vector<std::string>& files, const std::string& source, NameMap& names) {
    for (const std::string& file : files) {
        if (extensionOf(file) == m_packExtension) {
            m_packs.insert(file);
            continue;
        }
        names[lowerCaseNarrow(file)] = cFileEntry{source, source == USER_SOURCE ? 0 : 1, {}, file};
    }
}

// m_packs is a set, so packs are scanned in name order and a later pack's entry replaces an
// earlier one. A name ending in '/' is a folder entry. An exception closes the handle, rethrows
// and leaves the remaining packs unscanned.
void cFileSystem::scanPacks(const std::wstring& folder, int32_t dataFlag, NameMap& names) {
    for (const std::string& pack : m_packs) {
        if (m_packFilter && !m_packFilter(pack))
            continue;
        cPackFinder::Handle handle = cPackFinder::openPack(folder + wide(pack));
        try {
            std::string entry;
            for (bool found = cPackFinder::findFirst(handle, entry); found;
                 found = cPackFinder::findNext(handle, entry)) {
                if (entry.back() == '/')
                    continue;
                names[lowerCaseNarrow(entry)] = cFileEntry{pack, dataFlag, cPackFinder::getPosition(handle), entry};
            }
        } catch (...) {
            try {
                cPackFinder::closePack(handle);
            } catch (...) {
            }
            throw;
        }
        cPackFinder::closePack(handle);
    }
}

void cFileSystem::forget(const std::string& name) {
    if (m_forgetHook)
        m_forgetHook(name);
}

// A plain file opens in the data folder or the user folder. A pack entry opens its pack in the
// folder its dataFlag names and is reached by the saved position. Names are found lower-cased
// only, without backslash conversion.
std::unique_ptr<IDataStream> cFileSystem::openRead(const std::string& name) {
    auto it = m_names.find(lowerCaseNarrow(name));
    if (it == m_names.end())
        throw std::string("File \"" + name + "\" not found.");
    const cFileEntry& entry = it->second;
    if (entry.source.empty())
        return std::make_unique<cFile>(m_dataFolder + wide(entry.path), GENERIC_READ, OPEN_EXISTING);
    if (entry.source == USER_SOURCE)
        return std::make_unique<cFile>(m_userFolder + wide(entry.path), GENERIC_READ, OPEN_EXISTING);
    const std::wstring& folder = entry.dataFlag ? m_dataFolder : m_userFolder;
    return std::make_unique<cPackStream>(folder + wide(entry.source), it->first, entry.position, m_packPool);
}

// An empty file returns 0 and leaves bytes untouched; bytes are replaced only when the whole file
// was read.
int32_t cFileSystem::readFile(const std::string& name, std::vector<uint8_t>& bytes) {
    std::unique_ptr<IDataStream> stream = openRead(name);
    const int64_t size = stream->getSize();
    if (size == 0)
        return 0;
    if (size < 0 || size > INT32_MAX)
        throw std::string("Can't read file \"" + name + "\"" + (size > 0 ? ": it is too large to read whole." : "."));
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (stream->read(data.data(), int32_t(size)) != size)
        throw std::string("Can't read file \"" + name + "\".");
    bytes.swap(data);
    return int32_t(size);
}

// A held name is refused before anything is opened, and its failure is noted for the player.
std::unique_ptr<cFile> cFileSystem::openWrite(const std::string& name, bool create) {
    std::string key = lowerCaseNarrow(slashed(name));
    auto held = m_held.find(key);
    if (held != m_held.end()) {
        const std::string path = utf8(m_userFolder) + held->second.path;
        const std::string& reason = held->second.why;
        noteWriteFailure(path, reason);
        const std::string text = "Can't write file \"" + path + "\": " + reason + ".";
        logError(text);
        throw text;
    }
    auto it = m_names.find(key);
    bool hadPrevious = it != m_names.end();
    cFileEntry previous = hadPrevious ? it->second : cFileEntry{};
    // An existing user file is replaced where it lies, whatever the case of the name given; a new
    // one is written lower case inside the folders as already spelled on disk, so the user folder
    // never holds two names that differ only in case.
    std::string path = hadPrevious && previous.source == USER_SOURCE ? previous.path : userPathFor(key);
    std::wstring target = m_userFolder + wide(path);
    createFolders(utf8(target));
    // Without create, the user folder's file at path is copied and so must exist there.
    auto file = std::make_unique<cAtomicFile>(target, !create);
    // The handler checks that this is still the registered file system before touching its names.
    file->setCloseHandler([this, key, previous, hadPrevious](bool committed) {
        if (getFileSystem() == this)
            onWriteClosed(key, previous, hadPrevious, committed);
    });
    // The name points at the user file from the open on, before anything is written; onWriteClosed
    // puts it back if nothing is committed.
    m_names[key] = cFileEntry{USER_SOURCE, 0, {}, path};
    forget(key);
    return file;
}

// Tries each folder of the key from the deepest up and borrows the disk spelling from any user
// entry under it. Example: key "saves/slot1.xml" and a user entry "Saves/x.xml" give
// "Saves/slot1.xml"; with no user entry under any folder the key itself is used.
std::string cFileSystem::userPathFor(const std::string& key) const {
    for (size_t slash = key.rfind('/'); slash != std::string::npos && slash > 0; slash = key.rfind('/', slash - 1)) {
        const std::string folder = key.substr(0, slash + 1);
        for (auto it = m_names.lower_bound(folder);
             it != m_names.end() && it->first.compare(0, folder.size(), folder) == 0; ++it) {
            if (it->second.source == USER_SOURCE && it->second.path.size() > folder.size())
                return it->second.path.substr(0, folder.size()) + key.substr(folder.size());
        }
    }
    return key;
}

// Where a user file stood before, its entry stays: the old file is still on disk under the same
// path.
void cFileSystem::onWriteClosed(const std::string& key, const cFileEntry& previous, bool hadPrevious, bool committed) {
    if (!committed && !(hadPrevious && previous.source == USER_SOURCE)) {
        // Nothing was written: the name stands for what it stood for before.
        if (hadPrevious)
            m_names[key] = previous;
        else
            m_names.erase(key);
    }
    forget(key);
}

// Only the user folder is touched: a name that is no user file is tried with its own spelling
// there. Held names and an injected fault other than ENOSPC refuse the delete; afterwards a user
// file's name falls back to its base entry.
bool cFileSystem::deleteFile(const std::string& name) {
    std::string key = lowerCaseNarrow(slashed(name));
    auto it = m_names.find(key);
    bool userFile = it != m_names.end() && it->second.source == USER_SOURCE;
    std::string path = userFile ? it->second.path : slashed(name);
    if (m_held.count(key) != 0 || (getWriteFault() != 0 && getWriteFault() != ENOSPC))
        return false;
    if (::unlink(utf8(m_userFolder + wide(path)).c_str()) != 0)
        return false;
    if (userFile)
        forgetUserFile(key);
    else
        forget(key);
    return true;
}

// Only user entries change: the name falls back to its m_baseNames entry, or leaves the name space
// when there is none.
void cFileSystem::forgetUserFile(const std::string& name) {
    std::string key = lowerCaseNarrow(slashed(name));
    auto it = m_names.find(key);
    if (it == m_names.end() || it->second.source != USER_SOURCE)
        return;
    auto base = m_baseNames.find(key);
    if (base != m_baseNames.end())
        it->second = base->second;
    else
        m_names.erase(it);
    forget(key);
}

// The path kept is the user file's spelling on disk, or the one a write would use.
void cFileSystem::holdUserFile(const std::string& name) {
    std::string key = lowerCaseNarrow(slashed(name));
    auto it = m_names.find(key);
    const bool userFile = it != m_names.end() && it->second.source == USER_SOURCE;
    m_held.emplace(
        key, cHeldFile{userFile ? it->second.path : userPathFor(key), "it is damaged and no copy of it could be kept"});
    forgetUserFile(key);
}

bool cFileSystem::exists(const std::string& name) {
    return m_names.count(lowerCaseNarrow(name)) != 0;
}

bool cFileSystem::isUserFile(const std::string& name) {
    auto it = m_names.find(lowerCaseNarrow(name));
    return it != m_names.end() && it->second.source == USER_SOURCE;
}

// Keys come back lower case; all false lists only the key equal to the prefix.
void cFileSystem::listNames(const std::string& prefix, std::vector<std::string>& list, bool all) {
    std::string start = lowerCaseNarrow(prefix);
    for (auto it = m_names.lower_bound(start); it != m_names.end() && it->first.compare(0, start.size(), start) == 0;
         ++it) {
        if (all || it->first == start)
            list.push_back(it->first);
    }
}

// Lists one level as spelled on disk; files with the pack extension are removed from the whole
// list, including entries the caller passed in.
void cFileSystem::listUserFolder(const std::string& folder, std::vector<std::string>& list) {
    std::vector<std::string> files;
    // The folder as spelled on disk, whatever the case of the name given.
    listRelative(utf8(m_userFolder) + userPathFor(lowerCaseNarrow(slashed(folder))), "", files, false);
    list.insert(list.end(), files.begin(), files.end());
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::string& file) { return extensionOf(file) == m_packExtension; }),
               list.end());
}

// Lists any folder outside the name space and returns full paths.
void cFileSystem::listFolder(const std::wstring& folder, std::vector<std::wstring>& list, bool recursive) {
    std::wstring base = withTrailingSlash(folder);
    std::vector<std::string> files;
    listRelative(utf8(base), "", files, recursive);
    for (const std::string& file : files)
        list.push_back(base + wide(file));
}

// Opening, not stat, decides: an unreadable file gives false, a folder opens and gives true, and
// O_NONBLOCK keeps a FIFO from waiting.
bool cFileSystem::pathExists(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool cFileSystem::pathExists(const std::wstring& path) {
    return pathExists(utf8(path));
}

std::unique_ptr<cFile> cFileSystem::openPath(const std::string& path, bool create) {
    return openPath(wide(path), create);
}

// Writes outside the name space: the file is not registered.
std::unique_ptr<cFile> cFileSystem::openPath(const std::wstring& path, bool create) {
    std::wstring target = slashed(path);
    createFolders(utf8(target));
    return std::make_unique<cAtomicFile>(target, !create);
}

void cFileSystem::movePath(const std::string& source, const std::string& destination) {
    if (!moveOrCopy(wide(source), wide(destination)))
        throw std::string("File \"" + source + "\" can't be moved into \"" + slashed(destination) + "\".\n" +
                          lastErrorText());
}

void cFileSystem::movePath(const std::wstring& source, const std::wstring& destination) {
    if (!moveOrCopy(source, destination))
        throw std::wstring(L"File \"" + source + L"\" can't be moved into \"" + slashed(destination) + L"\".\n" +
                           wide(lastErrorText()));
}

// Returns false when a chunk cannot be read or written whole; after a copy the source stays in
// place.
bool cFileSystem::moveOrCopy(const std::wstring& source, const std::wstring& destination) {
    std::wstring target = slashed(destination);
    std::string targetPath = utf8(target);
    createFolders(targetPath);
    // rename replaces an existing destination in one step; across devices the file is copied.
    if (::rename(utf8(source).c_str(), targetPath.c_str()) != 0) {
        cFile in(source, GENERIC_READ, OPEN_EXISTING);
        cAtomicFile out(target, false);
        std::vector<char> chunk(131072);
        int64_t left = in.getSize();
        while (left > 0) {
            // Example: a 300000-byte file copies as 131072, 131072 and 37856 bytes.
            const int32_t want = int32_t(std::min<int64_t>(left, int64_t(chunk.size())));
            int32_t got = in.read(chunk.data(), want);
            if (got <= 0 || out.write(chunk.data(), got) != got)
                return false;
            left -= got;
        }
        out.close();
    }
    // A destination inside the user folder is registered as a user file under its path relative to
    // that folder, so reads find it without a rescan.
    if (target.compare(0, m_userFolder.size(), m_userFolder) == 0) {
        std::string name = utf8(target.substr(m_userFolder.size()));
        m_names[lowerCaseNarrow(name)] = cFileEntry{USER_SOURCE, 0, {}, name};
        forget(lowerCaseNarrow(name));
    }
    return true;
}

} // namespace Engine
