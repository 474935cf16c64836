/*
 * Loads the settings from XML when they are made and writes them back when they are destroyed,
 * warning at the start when that write cannot happen. Values of the user's file that do not parse,
 * or that fall outside a range, pass through setValueAside. It keeps one copy of the file, logs
 * the value and empties the key, so the default is used. When no copy can be written, m_locked
 * makes save throw rather than write over the file.
 */
#include "engine/core/Settings.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/ExceptionLog.h"
#include "engine/core/FileSystem.h"
#include "engine/core/String.h"

#include <cstring>

namespace Engine {

cSettings::cSettings(const std::string& fileName) : cKeyValueReader(fileName) {
    loadFromXml(fileName);
    // Written only at the end: the player learns at the start when that will not be possible.
    if (IFileSystem* files = getFileSystem()) {
        // The path itself is checked first; whyNoUserFile is asked only when the path can be
        // written, so the log gives one reason.
        const std::string path = userFilePath(*files, fileName);
        std::string why = whyPathCannotBeWritten(path);
        if (why.empty())
            why = whyNoUserFile(path);
        if (!why.empty()) {
            logError("Settings will not be saved: \"" + path + "\" cannot be written. " + why);
            noteWriteFailure(path, why);
        }
    }
}

cSettings::~cSettings() {
    try {
        save();
    } catch (...) {
        logException("Settings not saved: ", std::current_exception());
    }
    // The tables are cleared even when save threw, since the exception is caught above.
    clear();
}

void cSettings::onUnusableValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) {
    setValueAside(section, key, text, "which does not parse as its type");
}

bool cSettings::getValueWithin(const std::wstring& section, const std::wstring& key, int& out, int low, int high) {
    // value starts as the caller's value, so a failed getValue leaves out as it was and returns
    // false.
    int value = out;
    if (!getValue(section, key, value))
        return false;
    const std::wstring text = entry(section, key);
    // With no text for the key there is nothing to check or set aside: true, and out keeps its
    // value.
    if (text.empty())
        return true;
    // With low 0 and high 10, a file holding 12 is set aside, out keeps the caller's value and the
    // result is still true.
    if (value < low || value > high) {
        setValueAside(section, key, text,
                      "which lies outside what it may hold (" + std::to_string(low) + " to " + std::to_string(high) +
                          ")");
        return true;
    }
    out = value;
    return true;
}

void cSettings::setValueAside(const std::wstring& section, const std::wstring& key, const std::wstring& text,
                              const std::string& why) {
    IFileSystem* files = getFileSystem();
    // Only a file of the user folder is copied, logged and emptied; otherwise the value is left as
    // it is and nothing is logged.
    if (!files || !files->isUserFile(getFileName()))
        return;
    const std::string value = wideToNarrow(section) + " " + wideToNarrow(key) + "=\"" + wideToNarrow(text) + "\"";
    const std::string shown = userFilePath(*files, getFileName());
    // A copy is tried only until one is kept or none can be written; after either, later bad
    // values reuse that outcome.
    if (m_copyName.empty() && !m_locked) {
        std::string copyName;
        const eBadCopy copy = keepBadCopy(*files, getFileName(), &copyName);
        if (copy == eBadCopy::KEPT)
            m_copyName = copyName;
        // NOT_WRITTEN locks the file: save then throws instead of writing over the player's bytes.
        m_locked = copy == eBadCopy::NOT_WRITTEN;
    }
    logError("The file \"" + shown + "\" of the user folder holds " + value + ", " + why +
             (!m_copyName.empty()
                  ? "; it is kept as \"" + userFilePath(*files, m_copyName) + "\" and the default is used"
                  : "; the default is used and the file is not written over (no copy of it can be kept)"));
    // The emptied key makes the caller's default apply, and that default is what save writes back.
    entry(section, key).clear();
}

void cSettings::save() {
    if (m_locked)
        throw std::string("\"" + getFileName() + "\" holds a value it may not and no copy of it could be kept");
    writeUtf16File(getFileName(), toXmlText());
}

cSettings* getSettings() {
    return cSingleton<cSettings>::getInstance();
}

} // namespace Engine
