/*
 * Backs the section/key text store. loadFromXml merges a document's elements and attributes into
 * the map, typed getters look the text up through find and parse it, setters format a value and
 * write it through entry, and toXmlText turns the map back into one XML line. find and entry share
 * the map, and a getter's miss leaves an empty entry behind, which toXmlText then writes out.
 * Numbers go through parseWidened, and text that is present, not empty and does not parse is
 * passed to onUnusableValue.
 */
#include "engine/core/KeyValueStore.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/String.h"
#include "engine/core/XmlDocument.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace Engine {

namespace {

// The classic locale keeps the text independent of the global locale, with a '.' decimal point and
// no digit grouping, so files read the same on every machine.
std::wostringstream classicStream() {
    std::wostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// Default stream formatting: 1234567 gives "1234567", and a float gets six significant digits, so
// 0.1f gives "0.1" and 1234567.f gives "1.23457e+06".
template <typename T> std::wstring formatDecimal(T value) {
    std::wostringstream out = classicStream();
    out << value;
    return out.str();
}

// Element and attribute names the settings file can hold; anything else would make the whole
// file unreadable at the next start.
bool isXmlName(const std::wstring& name) {
    if (name.empty())
        return false;
    // The first character must be a start character; later ones may also be digits, '-', '.' or
    // 0xB7. For example "a1" passes and "1a" fails at its first character.
    for (size_t i = 0; i < name.size(); ++i) {
        wchar_t c = name[i];
        bool start = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L':' || c >= 0xC0;
        bool more = (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7;
        if (!(start || (i > 0 && more)))
            return false;
        // Taken out of the wide range admitted above are 0xD7, 0xF7 and the UTF-16 surrogate
        // units, so a name holding a surrogate pair is refused.
        if (c == 0xD7 || c == 0xF7 || (c >= 0xD800 && c < 0xE000))
            return false;
    }
    return true;
}

// Runs a 32-bit parser for a wider caller variable. The parser writes only on success, so two
// runs from different starting values agree exactly when the text parsed.
template <typename Wide, typename Narrow>
bool parseWidened(Wide& out, const std::wstring& text, Narrow& (*parser)(Narrow&, const std::wstring&)) {
    // If the parse fails, first stays 0 and second stays 1, so they differ: "abc" gives false,
    // while "7" gives 7 twice and out becomes 7. For bool the two starts are false and true.
    Narrow first = 0, second = 1;
    parser(first, text);
    parser(second, text);
    if (!(first == second))
        return false;
    out = Wide(first);
    return true;
}

} // namespace

cKeyValueStore::cKeyValueStore(const std::string& fileName) : m_fileName(fileName) {}

void cKeyValueStore::loadFromXml(const std::string& fileName) {
    // A document that is not an XML document loads nothing and raises no error.
    const cDocumentHold root(fileName);
    auto* document = dynamic_cast<cXmlDocument*>(root.get());
    if (document) {
        for (auto section = document->nodesBegin(); section != document->nodesEnd(); ++section) {
            // operator[] creates the section even when the element has no attributes; keys from
            // the file overwrite existing ones, and the others stay.
            Section& keys = m_sections[narrowToWide(section->first)];
            for (const auto& attribute : section->second->getAttributes())
                keys[attribute.first] = attribute.second;
        }
    }
}

const std::wstring* cKeyValueStore::find(const std::wstring& section, const std::wstring& key) {
    auto keys = m_sections.find(section);
    if (keys != m_sections.end()) {
        auto value = keys->second.find(key);
        if (value != keys->second.end())
            return &value->second;
    }
    // Because the empty entry stays, a second lookup of the same key finds it. The first getValue
    // returns false and the next returns true with empty text, which the numeric getters do not
    // report.
    entry(section, key);
    return nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, cColor& out) {
    const std::wstring* text = find(section, key);
    if (text)
        parseColor(out, *text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, std::wstring& out) {
    const std::wstring* text = find(section, key);
    if (text)
        out = *text;
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, std::string& out) {
    const std::wstring* text = find(section, key);
    if (text)
        out = wideToNarrow(*text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, cVector3& out) {
    const std::wstring* text = find(section, key);
    if (text)
        parseVector3(out, *text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, float& out) {
    const std::wstring* text = find(section, key);
    if (text && !parseWidened(out, *text, parseFloat) && !text->empty())
        onUnusableValue(section, key, *text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, unsigned long& out) {
    const std::wstring* text = find(section, key);
    if (text && !parseWidened(out, *text, parseUInt) &&
        !text->empty()) // decimal: unlike the property tables, no "0x" form
        onUnusableValue(section, key, *text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, long& out) {
    const std::wstring* text = find(section, key);
    if (text && !parseWidened(out, *text, parseLong) && !text->empty())
        onUnusableValue(section, key, *text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, unsigned int& out) {
    const std::wstring* text = find(section, key);
    if (text && !parseWidened(out, *text, parseUInt) && !text->empty())
        onUnusableValue(section, key, *text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, int& out) {
    const std::wstring* text = find(section, key);
    if (text && !parseWidened(out, *text, parseInt) && !text->empty())
        onUnusableValue(section, key, *text);
    return text != nullptr;
}

bool cKeyValueStore::getValue(const std::wstring& section, const std::wstring& key, bool& out) {
    const std::wstring* text = find(section, key);
    if (text && !parseWidened(out, *text, parseBool) && !text->empty())
        onUnusableValue(section, key, *text);
    return text != nullptr;
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, const cColor& value) {
    entry(section, key) = formatColor(value);
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    entry(section, key) = value;
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, const std::string& value) {
    entry(section, key) = narrowToWide(value);
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, const cVector3& value) {
    entry(section, key) = formatVector3(value);
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, float value) {
    entry(section, key) = formatFloat(value);
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, unsigned long value) {
    // The value is narrowed to 32 bits, so the text is one that a 32-bit parser reads back.
    entry(section, key) = formatDecimal(uint32_t(value));
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, long value) {
    entry(section, key) = formatDecimal(int32_t(value));
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, unsigned int value) {
    entry(section, key) = formatDecimal(value);
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, int value) {
    entry(section, key) = formatDecimal(value);
}

void cKeyValueStore::setValue(const std::wstring& section, const std::wstring& key, bool value) {
    entry(section, key) = value ? L"1" : L"0";
}

std::wstring cKeyValueStore::toXmlText() const {
    // Each section becomes one empty element whose attributes are its keys, all inside <main>. For
    // example, section "video" with width=800 gives <video width="800" />.
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
    for (const auto& section : m_sections) {
        // A section with an unusable name is dropped with all its keys; a key with an unusable
        // name is dropped alone.
        if (!isXmlName(section.first))
            continue;
        text += L"<" + section.first + L" ";
        for (const auto& key : section.second) {
            if (isXmlName(key.first))
                text += key.first + L"=\"" + escapeXml(key.second) + L"\" ";
        }
        text += L"/>";
    }
    text += L"</main>";
    return text;
}

std::wstring cKeyValueStore::formatColor(const cColor& value) {
    // All eight digits: a shorter text would be read back as 0xRRGGBB and lose a zero alpha.
    std::wostringstream out = classicStream();
    // setw applies to the value only, so a toARGB of 0x00FF0000 gives "0x00ff0000".
    out << L"0x" << std::hex << std::setw(8) << std::setfill(L'0') << value.toARGB();
    return out.str();
}

std::wstring cKeyValueStore::formatFloat(float value) {
    return formatDecimal(value);
}

std::wstring cKeyValueStore::formatDouble(double value) {
    return formatDecimal(value);
}

// Components are separated by one space, so (1, 2.5) gives "1 2.5".
std::wstring cKeyValueStore::formatVector2(const cVector2& value) {
    return formatFloat(value.x) + L" " + formatFloat(value.y);
}

std::wstring cKeyValueStore::formatVector3(const cVector3& value) {
    return formatFloat(value.x) + L" " + formatFloat(value.y) + L" " + formatFloat(value.z);
}

} // namespace Engine
