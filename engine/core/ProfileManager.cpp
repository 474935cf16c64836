#include "engine/core/ProfileManager.h"

#include "engine/core/Constants.h"
#include "engine/core/DocumentHold.h"
#include "engine/core/ExceptionLog.h"
#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "engine/core/XmlDocument.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <locale>
#include <set>
#include <sstream>
#include <type_traits>
#include <vector>

namespace Engine {

tPropTable<float> gFloatProps;
tPropTable<double> gDoubleProps;
tPropTable<int32_t> gIntProps;
tPropTable<uint32_t> gUIntProps;
tPropTable<int32_t> gLongProps;
tPropTable<uint32_t> gULongProps;
tPropTable<int64_t> gLongLongProps;
tPropTable<cColor> gDXColorProps;
tPropTable<bool> gBoolProps;
tPropTable<uint16_t> gUInt16Props;
tPropTable<cVector2> gVector2Props;
tPropTable<std::string> gStringProps;
tPropTable<std::wstring> gWStringProps;

namespace {

const char* const kProfilesFile = "profiles.xml";

// One typed table: its type name in the property file and how its values become text and back.
template <typename T> struct cPropType {
    const char* name;
    tPropTable<T>& table;
    T& (*parse)(T&, const std::wstring&);
    std::wstring (*format)(const T&);
};

template <typename T> std::wstring formatDecimal(const T& value) {
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::wstring formatFloat(const float& value) {
    return cKeyValueStore::formatFloat(value);
}
std::wstring formatDouble(const double& value) {
    return cKeyValueStore::formatDouble(value);
}
std::wstring formatColor(const cColor& value) {
    return cKeyValueStore::formatColor(value);
}
std::wstring formatBool(const bool& value) {
    return value ? L"1" : L"0";
}
std::wstring formatVector2(const cVector2& value) {
    return cKeyValueStore::formatVector2(value);
}
std::wstring formatString(const std::string& value) {
    return narrowToWide(value);
}
std::wstring formatWString(const std::wstring& value) {
    return value;
}

std::string& parseNarrow(std::string& out, const std::wstring& text) {
    return out = wideToNarrow(text);
}
std::wstring& parseWide(std::wstring& out, const std::wstring& text) {
    return out = text;
}

// Calls f for every table, in the order of loading, saving and clearing.
template <typename F> void forEachPropType(F&& f) {
    f(cPropType<float>{"Float", gFloatProps, parseFloat, formatFloat});
    f(cPropType<double>{"Double", gDoubleProps, parseDouble, formatDouble});
    f(cPropType<int32_t>{"Int", gIntProps, parseInt, formatDecimal<int32_t>});
    f(cPropType<uint32_t>{"UInt", gUIntProps, parseUInt, formatDecimal<uint32_t>});
    f(cPropType<int32_t>{"Long", gLongProps, parseLong, formatDecimal<int32_t>});
    f(cPropType<uint32_t>{"ULong", gULongProps, parseULong, formatDecimal<uint32_t>});
    f(cPropType<int64_t>{"LongLong", gLongLongProps, parseLongLong, formatDecimal<int64_t>});
    f(cPropType<cColor>{"DXColor", gDXColorProps, parseColor, formatColor});
    f(cPropType<bool>{"Bool", gBoolProps, parseBool, formatBool});
    f(cPropType<uint16_t>{"UInt16", gUInt16Props, parseUInt16, formatDecimal<uint16_t>});
    f(cPropType<cVector2>{"Vector2", gVector2Props, parseVector2, formatVector2});
    f(cPropType<std::string>{"String", gStringProps, parseNarrow, formatString});
    f(cPropType<std::wstring>{"WString", gWStringProps, parseWide, formatWString});
}

// Two starting values a parser cannot both leave: it writes only on success, so the two runs
// agree exactly when the text parses as the type (32-bit, classic locale).
template <typename T> T otherStart() {
    return T(1);
}
// Six digits keep the alpha the value had (zero, as read from the file).
template <> cColor otherStart<cColor>() {
    return cColor(1.f, 1.f, 1.f, 0.f);
}
template <> cVector2 otherStart<cVector2>() {
    return cVector2(1.f, 1.f);
}
template <> std::string otherStart<std::string>() {
    return std::string();
}
template <> std::wstring otherStart<std::wstring>() {
    return std::wstring();
}

template <typename T> bool parseWhole(T& out, const std::wstring& text, T& (*parse)(T&, const std::wstring&)) {
    T first{};
    T second = otherStart<T>();
    parse(first, text);
    parse(second, text);
    if (!(first == second))
        return false;
    out = first;
    return true;
}

std::string valueText(const std::string& key, const std::wstring& text) {
    return key + "=\"" + wideToNarrow(text) + "\"";
}

template <typename T> void clearProps(const cPropType<T>& type) {
    type.table.clear();
}

template <typename T> void writeProps(const cPropType<T>& type, std::wstring& out) {
    std::wstring typeName = narrowToWide(type.name);
    for (const auto& prop : type.table) {
        out += L"<prop Name=\"" + escapeXml(narrowToWide(prop.first)) + L"\" Val=\"" +
               escapeXml(type.format(prop.second)) + L"\" Type=\"" + typeName + L"\" />";
    }
}

std::wstring propsXmlText() {
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Props>";
    forEachPropType([&](const auto& type) { writeProps(type, text); });
    text += L"</Props>";
    return text;
}

std::string listFile() {
    return profilesFolder() + kProfilesFile;
}

// What the list may hold: every number parses, and an ID names a file (0 names none). Empty when
// it is usable, else the value that is not.
std::string unusableListValue(IXmlNode* root) {
    uint32_t number = 0;
    bool flag = false;
    const std::wstring& nextId = root->getAttribute(L"NextID");
    if (!nextId.empty() && !parseWhole(number, nextId, parseULong))
        return valueText("NextID", nextId) + " does not parse as a 32-bit number";
    const std::wstring& nowPlaying = root->getAttribute(L"NowPlaying");
    if (!nowPlaying.empty() && !parseWhole(flag, nowPlaying, parseBool))
        return valueText("NowPlaying", nowPlaying) + " does not parse as 0 or 1";
    IXmlNode* profile = nullptr;
    for (int i = 0; root->getNodeAt(i, profile); ++i) {
        if (profile->getAttribute(L"Name").empty())
            continue;
        const std::wstring& id = profile->getAttribute(L"ID");
        const std::string player = " of player \"" + wideToNarrow(profile->getAttribute(L"Name")) + "\"";
        if (!parseWhole(number, id, parseULong))
            return valueText("ID", id) + player + " does not parse as a 32-bit number";
        if (number == 0)
            return valueText("ID", id) + player + " names no player's file";
    }
    return std::string();
}

// The players of a list as the game holds them: each listed name once, every name within the
// limit. A name cut to the limit that another player already holds ends in "-2", "-3" and on, so
// that no player loses the files its ID names; names within the limit keep theirs first.
struct cListedNames {
    // Held name and ID, in the order taken.
    std::vector<std::pair<std::wstring, uint32_t>> players;
    // The ID of every named entry, taken or not.
    std::vector<uint32_t> ids;
    // Each listed name over the limit, with the name held for it.
    std::map<std::wstring, std::wstring> cut;
};

std::wstring unusedHeldName(const std::wstring& name, const std::set<std::wstring>& taken) {
    std::wstring held = cProfileManager::heldName(name);
    for (uint32_t number = 2; taken.count(held) != 0; ++number) {
        const std::wstring suffix = L"-" + std::to_wstring(number);
        held = cProfileManager::heldName(name.substr(0, cProfileManager::MAX_NAME_LENGTH - suffix.size())) + suffix;
    }
    return held;
}

cListedNames listedNames(IXmlNode* root) {
    cListedNames names;
    std::set<std::wstring> taken;
    std::vector<std::pair<std::wstring, uint32_t>> over;
    IXmlNode* profile = nullptr;
    for (int i = 0; root->getNodeAt(i, profile); ++i) {
        const std::wstring& name = profile->getAttribute(L"Name");
        if (name.empty())
            continue;
        uint32_t id = 0;
        parseULong(id, profile->getAttribute(L"ID"));
        names.ids.push_back(id);
        if (name.size() > cProfileManager::MAX_NAME_LENGTH)
            over.emplace_back(name, id);
        else if (taken.insert(name).second)
            names.players.emplace_back(name, id);
    }
    for (const auto& [name, id] : over) {
        if (names.cut.count(name) != 0)
            continue;
        const std::wstring held = unusedHeldName(name, taken);
        taken.insert(held);
        names.cut.emplace(name, held);
        names.players.emplace_back(held, id);
    }
    return names;
}

// The name held for a listed name, or the given one held.
std::wstring heldListedName(const cListedNames& names, const std::wstring& name) {
    auto found = names.cut.find(name);
    return found != names.cut.end() ? found->second : cProfileManager::heldName(name);
}

} // namespace

std::wstring cProfileManager::heldName(const std::wstring& name) {
    if (name.size() <= MAX_NAME_LENGTH)
        return name;
    size_t length = MAX_NAME_LENGTH;
    if (name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF)
        --length;
    return name.substr(0, length);
}

std::string profilesFolder() {
    std::string folder;
    if (cConstants* constants = getConstants())
        constants->getValue(L"game", L"profiles", folder);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool profilesFileExists() {
    IFileSystem* fileSystem = getFileSystem();
    const std::string file = listFile();
    if (!fileSystem->exists(file))
        return false;
    // A list that cannot be read is set aside by the reading (and logged): then there is none.
    std::string unusable;
    try {
        const cDocumentHold root(file);
        unusable = unusableListValue(root.get());
    } catch (...) {
        if (fileSystem->exists(file))
            throw;
        return false;
    }
    if (unusable.empty())
        return true;
    // A value it may not hold makes it as unusable as a malformed one; a list that cannot even be
    // kept aside stays, and is neither used nor written over.
    if (cResourceManager* resources = getResourceManager())
        resources->forgetResource(lowerCaseNarrow(file));
    setUserFileAside(*fileSystem, file, unusable);
    return false;
}

std::wstring readCurrentUserName() {
    if (!profilesFileExists())
        return std::wstring();
    const cDocumentHold root(listFile());
    return heldListedName(listedNames(root.get()), root->getAttribute(L"CurrentUser"));
}

std::string idToString(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", unsigned(id));
    return text;
}

cProfileManager* getProfileManager() {
    return cSingleton<cProfileManager>::getInstance();
}

void switchProfile(const std::wstring& name) {
    delete getProfileManager();
    if (!name.empty())
        new cProfileManager(name.c_str());
}

cProfileManager::cProfileManager(const wchar_t* name) : m_currentName(heldName(name ? name : L"")) {
    if (m_currentName.empty()) {
        m_inert = true;
        return;
    }
    if (!profilesFileExists()) {
        addProfile();
    } else {
        readProfilesXml(name);
        if (m_profiles.find(m_currentName) == m_profiles.end())
            addProfile();
        readProps();
    }
    m_currentUser = m_currentName;
    m_nowPlaying = true;
    m_profilesChanged = true;
    // A user folder that cannot be written must not lock the player out: the game goes on
    // without saving (the write has noted why, for the player).
    try {
        writeProfilesXml();
    } catch (...) {
        logException("Profile list not saved: ", std::current_exception());
    }
}

cProfileManager::~cProfileManager() {
    if (!m_profileDeleted && !m_inert) {
        m_nowPlaying = false;
        save();
    }
    clearAll();
}

void cProfileManager::readProfilesXml(const std::wstring& given) {
    const cDocumentHold root(listFile());
    parseULong(m_nextId, root->getAttribute(L"NextID"));
    const cListedNames names = listedNames(root.get());
    m_currentUser = heldListedName(names, root->getAttribute(L"CurrentUser"));
    m_currentName = heldListedName(names, given);
    parseBool(m_nowPlaying, root->getAttribute(L"NowPlaying"));
    // A list edited by hand must not make a new player share an existing player's file.
    for (uint32_t id : names.ids)
        if (id >= m_nextId && id != UINT32_MAX)
            m_nextId = id + 1;
    for (const auto& [name, id] : names.players)
        m_profiles.emplace(name, id);
    m_profilesChanged = false;
    if (!names.cut.empty())
        keepListAsRead(names.cut);
}

void cProfileManager::keepListAsRead(const std::map<std::wstring, std::wstring>& cut) {
    IFileSystem* fileSystem = getFileSystem();
    const std::string file = listFile();
    std::string copy;
    const bool kept = fileSystem->isUserFile(file) && keepBadCopy(*fileSystem, file, &copy) == eBadCopy::KEPT;
    std::string names;
    for (const auto& [name, held] : cut)
        names += std::string(names.empty() ? "" : ", ") + "a name of " + std::to_string(name.size()) +
                 " characters is held as \"" + wideToNarrow(held) + "\"";
    // The IDs and so the players' files stay with the names held: only the extra characters go.
    logError(
        "Player names in \"" + userFilePath(*fileSystem, file) + "\" are longer than the " +
        std::to_string(MAX_NAME_LENGTH) + " characters a name may hold (" + names + "); " +
        (kept ? "the list as it was is kept as \"" + userFilePath(*fileSystem, copy) + "\" before it is written over."
              : "no copy of the list as it was is kept."));
}

void cProfileManager::readProps() {
    m_propsCopy.clear();
    m_propsCopyTried = false;
    std::string file = profilesFolder() + getCurrentProfileId() + ".xml";
    if (!getFileSystem()->exists(file)) {
        setOrphanFilesAside(file);
        return;
    }
    cDocumentHold root;
    try {
        root = cDocumentHold(file);
    } catch (...) {
        // A property file that cannot be read is set aside by the reading (and logged): the
        // player goes on with empty tables rather than being locked out.
        if (getFileSystem()->exists(file))
            throw;
        setOrphanFilesAside(file);
        return;
    }
    // Every value is checked before any is used: one that does not parse makes the whole file
    // unusable, as a malformed one is, rather than a zero written back over the player's progress.
    std::vector<std::function<void()>> stores;
    std::string unusable;
    IXmlNode* prop = nullptr;
    for (int i = 0; unusable.empty() && root->getNodeAt(i, prop); ++i) {
        std::string name = wideToNarrow(prop->getAttribute(L"Name"));
        std::string type = wideToNarrow(prop->getAttribute(L"Type"));
        const std::wstring& text = prop->getAttribute(L"Val");
        forEachPropType([&](const auto& propType) {
            if (type != propType.name || !unusable.empty())
                return;
            using T = std::decay_t<decltype(propType.table.begin()->second)>;
            T value{};
            if (!parseWhole(value, text, propType.parse)) {
                unusable = valueText(name, text) + " does not parse as " + propType.name;
                return;
            }
            tPropTable<T>* table = &propType.table;
            stores.push_back([table, name, value] { (*table)[name] = value; });
        });
    }
    root.reset();
    if (unusable.empty()) {
        for (const auto& store : stores)
            store();
        return;
    }
    if (cResourceManager* resources = getResourceManager())
        resources->forgetResource(lowerCaseNarrow(file));
    // Without a copy the file is held as it is, and so are the player's other files.
    setUserFileAside(*getFileSystem(), file, unusable);
    setOrphanFilesAside(file);
}

// The player's other files (the level save) go with the properties they were written with, which
// say whether and where to use them ("HasBinarySave"): without those they are never offered, and
// the next write would go over them. They are set aside as "<name>.bad" instead, or held where
// they are when no copy can be kept.
void cProfileManager::setOrphanFilesAside(const std::string& propsFile) {
    IFileSystem* fileSystem = getFileSystem();
    const std::string folder = profilesFolder();
    const std::string prefix = getCurrentProfileId() + ".";
    std::vector<std::string> files;
    fileSystem->listUserFolder(folder, files);
    for (const std::string& file : files) {
        const std::string lower = lowerCaseNarrow(file);
        if (lower.compare(0, prefix.size(), prefix) != 0 ||
            lowerCaseNarrow(folder + file) == lowerCaseNarrow(propsFile) || isBadCopyName(lower))
            continue;
        const std::string name = folder + file;
        const std::string shown = userFilePath(*fileSystem, name);
        std::string badName;
        const eBadCopy copy = keepBadCopy(*fileSystem, name, &badName);
        std::string what = "no copy of it can be kept, so it stays as it is, not written over";
        if (cResourceManager* resources = getResourceManager())
            resources->forgetResource(lowerCaseNarrow(name));
        if (copy == eBadCopy::NOT_WRITTEN) {
            fileSystem->holdUserFile(name);
        } else {
            fileSystem->deleteFile(name);
            what = copy == eBadCopy::KEPT ? "it is set aside as \"" + userFilePath(*fileSystem, badName) + "\""
                                          : "it is empty and is removed";
        }
        logError("The file \"" + shown + "\" of player \"" + wideToNarrow(m_currentName) +
                 "\" goes with the player's properties, which are lost (\"" + userFilePath(*fileSystem, propsFile) +
                 "\" is missing or was set aside): " + what);
    }
}

void cProfileManager::addProfile() {
    // Files of an ID the list does not name belong to a player whose list was lost or damaged:
    // they hold that player's progress, so the new player takes the next free ID instead.
    std::vector<std::string> files;
    std::string folder;
    if (IFileSystem* fileSystem = getFileSystem()) {
        fileSystem->listUserFolder(profilesFolder(), files);
        wideToUtf8(fileSystem->getUserFolder(), folder);
    }
    folder += lowerCaseNarrow(profilesFolder());
    auto taken = [&files](uint32_t id) {
        const std::string prefix = idToString(id) + ".";
        return std::any_of(files.begin(), files.end(),
                           [&prefix](const std::string& file) { return file.compare(0, prefix.size(), prefix) == 0; });
    };
    const uint32_t first = m_nextId;
    while (m_nextId != UINT32_MAX && taken(m_nextId))
        ++m_nextId;
    if (m_nextId != first) {
        auto pattern = [&folder](uint32_t id) { return "\"" + folder + idToString(id) + ".*\""; };
        logError("Player files " + pattern(first) + (m_nextId - first > 1 ? " to " + pattern(m_nextId - 1) : "") +
                 " belong to no player of the list and are kept; the new player \"" + wideToNarrow(m_currentName) +
                 "\" takes ID " + std::to_string(m_nextId));
    }
    m_profiles[m_currentName] = m_nextId++;
    clearAll();
    m_profilesChanged = true;
}

void cProfileManager::writeProfilesXml() {
    if (!m_profilesChanged)
        return;
    m_profilesChanged = false;
    if (m_inert)
        return;
    std::string file = listFile();
    if (m_profiles.empty()) {
        if (cResourceManager* resources = getResourceManager())
            resources->forgetResource(file);
        getFileSystem()->deleteFile(file);
        return;
    }
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Profiles NextID=\"" + formatDecimal(m_nextId) +
                        L"\" CurrentUser=\"" + escapeXml(m_currentUser) + L"\" NowPlaying=\"" +
                        (m_nowPlaying ? L"1" : L"0") + L"\" >\n";
    for (const auto& profile : m_profiles)
        text +=
            L"<Profile Name=\"" + escapeXml(profile.first) + L"\" ID=\"" + formatDecimal(profile.second) + L"\" />\n";
    text += L"</Profiles>";
    writeUtf16File(file, text);
}

void cProfileManager::saveProps() {
    if (m_currentName.empty() || m_inert)
        return;
    writeUtf16File(profilesFolder() + getCurrentProfileId() + ".xml", propsXmlText());
}

void cProfileManager::keepPropsFileAsRead(const std::string& what) {
    IFileSystem* fileSystem = getFileSystem();
    const std::string file = m_inert ? std::string() : profilesFolder() + getCurrentProfileId() + ".xml";
    // Values that came from no file of the player's have nothing to keep.
    if (m_inert || !fileSystem || (!m_propsCopyTried && !fileSystem->isUserFile(file))) {
        logError(what);
        return;
    }
    const std::string shown = userFilePath(*fileSystem, file);
    if (!m_propsCopyTried) {
        m_propsCopyTried = true;
        if (keepBadCopy(*fileSystem, file, &m_propsCopy) != eBadCopy::KEPT) {
            m_propsCopy.clear();
            fileSystem->holdUserFile(file);
        }
    }
    logError(what + " The file \"" + shown + "\" of player \"" + wideToNarrow(m_currentName) + "\" " +
             (m_propsCopy.empty()
                  ? "stays as it is, not written over (no copy of it can be kept)."
                  : "is kept as \"" + userFilePath(*fileSystem, m_propsCopy) + "\" before it is written over."));
}

bool cProfileManager::save() {
    if (m_inert)
        return true;
    m_profilesChanged = true;
    // Each file on its own, so that one failure does not cost the other; a user folder that cannot
    // be written never stops the game (the write has noted why, for the player).
    bool saved = true;
    try {
        writeProfilesXml();
    } catch (...) {
        logException("Profile list not saved: ", std::current_exception());
        saved = false;
    }
    try {
        saveProps();
    } catch (...) {
        logException("Profile properties not saved: ", std::current_exception());
        saved = false;
    }
    return saved;
}

std::string cProfileManager::getCurrentProfileId() const {
    auto found = m_profiles.find(m_currentName);
    if (found == m_profiles.end())
        throw "ProfileID error.";
    return idToString(found->second);
}

void cProfileManager::getProfileNames(std::list<std::wstring>& names) const {
    for (const auto& profile : m_profiles)
        names.push_back(profile.first);
}

void cProfileManager::deleteProfile(const std::wstring& name) {
    auto found = m_profiles.find(name);
    if (found == m_profiles.end())
        return;
    std::string idText = idToString(found->second);
    m_profiles.erase(found);
    m_profilesChanged = true;
    if (name == m_currentName) {
        m_currentName = m_profiles.empty() ? std::wstring() : m_profiles.begin()->first;
        m_currentUser = m_currentName;
        writeProfilesXml();
        m_profileDeleted = true;
    } else {
        // Another player's profile: the current player stays and keeps what it has played.
        save();
    }

    // The folder is listed as spelled when the files were written: on disk, case matters.
    std::string folder = profilesFolder();
    std::vector<std::string> files;
    getFileSystem()->listUserFolder(folder, files);
    for (const std::string& file : files) {
        if (file.compare(0, idText.size(), idText) != 0)
            continue;
        std::string name = folder + file;
        toLowerNarrow(name);
        if (cResourceManager* resources = getResourceManager())
            resources->forgetResource(name);
        getFileSystem()->deleteFile(folder + file);
    }
}

void cProfileManager::clearAll() {
    forEachPropType([](const auto& type) { clearProps(type); });
}

} // namespace Engine
