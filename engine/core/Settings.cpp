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
        const std::string path = userFilePath(*files, fileName);
        if (const int error = whyPathCannotBeWritten(path)) {
            logError("Settings will not be saved: \"" + path + "\" cannot be written. " + std::strerror(error));
            noteWriteFailure(path, error);
        }
    }
}

cSettings::~cSettings() {
    try {
        save();
    } catch (...) {
        logException("Settings not saved: ", std::current_exception());
    }
    clear();
}

void cSettings::onUnusableValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) {
    IFileSystem* files = getFileSystem();
    if (!files || !files->isUserFile(getFileName()))
        return;
    const std::string value = wideToNarrow(section) + " " + wideToNarrow(key) + "=\"" + wideToNarrow(text) + "\"";
    const std::string shown = userFilePath(*files, getFileName());
    if (m_copyName.empty() && !m_locked) {
        std::string copyName;
        const eBadCopy copy = keepBadCopy(*files, getFileName(), &copyName);
        if (copy == eBadCopy::KEPT)
            m_copyName = copyName;
        m_locked = copy == eBadCopy::NOT_WRITTEN;
    }
    logError("The file \"" + shown + "\" of the user folder holds " + value + ", which does not parse as its type" +
             (!m_copyName.empty()
                  ? "; it is kept as \"" + userFilePath(*files, m_copyName) + "\" and the default is used"
                  : "; the default is used and the file is not written over (no copy of it can be kept)"));
    entry(section, key).clear();
}

void cSettings::save() {
    if (m_locked)
        throw std::string("\"" + getFileName() +
                          "\" holds a value that does not parse and no copy of it could be kept");
    writeUtf16File(getFileName(), toXmlText());
}

cSettings* getSettings() {
    return cSingleton<cSettings>::getInstance();
}

} // namespace Engine
