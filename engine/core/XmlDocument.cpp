/*
 * Reads XML documents into a tree of cXmlDocument nodes, either from text through Expat or from a
 * binary form whose first byte is '>'. loadFile opens the file through the file system, refuses
 * "copy" loops and, when a file of the user folder cannot be opened or parsed, keeps a copy of it,
 * deletes or holds it, and reads the file it shadowed instead. cParser turns Expat's callbacks
 * into child nodes keyed by narrow names, applies the "copy" and "remove" attributes, and limits
 * nesting depth and copied nodes. Failures leave their text in errorCallStack; exceptions thrown
 * inside callbacks are caught there and rethrown once Expat has returned.
 */
#include "engine/core/XmlDocument.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/DataStream.h"
#include "engine/core/DocumentHold.h"
#include "engine/core/ExceptionLog.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <vector>

namespace Engine {

namespace {

// Deeper trees are refused so that the recursive copy, decode and destruction stay within the
// stack; real layouts nest a few dozen levels.
const size_t kMaxDepth = 1000;
// Nodes that "copy" may create in one parse: each copy can double the tree, so a small file
// could otherwise ask for an exponential amount of memory.
const size_t kMaxCopiedNodes = 250000;

// loadFile and parseText build their messages from this text, so every failure path sets it before
// returning false or throwing.
void setErrorText(const std::string& text) {
    errorCallStack() = text;
}

// Expat hands out UTF-8; the engine keeps UTF-16 units. Expat guarantees well-formed input here.
void appendUtf8(std::wstring& out, const char* s, size_t length) {
    // Text is widened in place: the ASCII prefix by one resize and copy, the rest one code point
    // at a time.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    const unsigned char* end = p + length;
    // Most text is ASCII: widen it in one go.
    size_t ascii = 0;
    while (ascii < length && p[ascii] < 0x80)
        ++ascii;
    size_t start = out.size();
    out.resize(start + ascii);
    std::copy(p, p + ascii, out.begin() + ptrdiff_t(start));
    p += ascii;
    while (p < end) {
        uint32_t c = *p;
        if (c < 0x80) {
            out.push_back(wchar_t(c));
            ++p;
            continue;
        }
        // The lead byte gives the count of continuation bytes: 0xF0 and up 3, 0xE0 and up 2,
        // otherwise 1.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        // 0x3F >> extra keeps the lead byte's payload: 0x1F, 0x0F or 0x07. For bytes C3 A9: 0xC3 &
        // 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        c &= 0x3Fu >> extra;
        ++p;
        // The p < end test stops at the end of the buffer even if a sequence is cut short.
        for (int i = 0; i < extra && p < end; ++i, ++p)
            c = (c << 6) | (*p & 0x3Fu);
        // Code points above 0xFFFF become a surrogate pair: 0x1F600 gives 0xF600, then 0xD800 +
        // 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(wchar_t(0xD800 + (c >> 10)));
            out.push_back(wchar_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(wchar_t(c));
        }
    }
}

std::wstring fromUtf8(const char* s) {
    std::wstring out;
    appendUtf8(out, s, std::strlen(s));
    return out;
}

// Element names are narrow: ASCII stays as it is, other text goes through wideToNarrow.
std::string narrowName(const char* s) {
    size_t length = std::strlen(s);
    // Names that are all ASCII skip the widening and narrowing round trip.
    if (std::all_of(s, s + length, [](char c) { return uint8_t(c) < 0x80; }))
        return std::string(s, length);
    return wideToNarrow(fromUtf8(s));
}

// A leaf has height 1; copyInto adds this to the open depth before copying.
size_t treeHeight(const cXmlDocument& node) {
    size_t height = 0;
    for (auto it = node.nodesBegin(); it != node.nodesEnd(); ++it)
        height = std::max(height, treeHeight(*it->second));
    return height + 1;
}

// Counts the node and all its descendants; copyInto charges this against the copy budget.
size_t treeSize(const cXmlDocument& node) {
    size_t size = 1;
    for (auto it = node.nodesBegin(); it != node.nodesEnd(); ++it)
        size += treeSize(*it->second);
    return size;
}

} // namespace

// State of one Expat run over a document.
struct cXmlDocument::cParser {
    // The root being filled; the first element of the file becomes this node itself.
    cXmlDocument& m_document;
    XML_Parser m_parser = nullptr;
    // Open elements; null inside an element that "remove" dropped.
    std::vector<cXmlDocument*> m_nodes;
    // One entry per open element, in step with m_nodes: it tracks the element's children,
    // including the run of same-named siblings used to match copied children.
    std::vector<cXmlNodeCounter> m_counters;
    // Documents read for "copy" when no resource manager caches them.
    std::vector<std::unique_ptr<cXmlDocument>> m_ownSources;
    // Shrinks by the size of each copied tree, so all copies of one parse together stay under
    // kMaxCopiedNodes.
    size_t m_copyBudget = kMaxCopiedNodes;
    std::string m_error;
    std::exception_ptr m_failure;

    explicit cParser(cXmlDocument& document) : m_document(document) {}

    // Once either is set, the callbacks that build the tree do nothing more.
    bool stopped() const { return m_failure || !m_error.empty(); }

    // The stop is not resumable; parseText later reports m_error instead of Expat's own code.
    void fail(const std::string& reason) {
        m_error = reason;
        XML_StopParser(m_parser, XML_FALSE);
    }

    // Exceptions must not pass through Expat's C frames: they are captured, the parse is stopped,
    // and parseText rethrows them.
    static void XMLCALL onStartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
        cParser& parser = *static_cast<cParser*>(data);
        if (parser.stopped())
            return;
        try {
            parser.startElement(name, attributes);
        } catch (...) {
            parser.m_failure = std::current_exception();
            XML_StopParser(parser.m_parser, XML_FALSE);
        }
    }

    // Pops even after a stop, so m_nodes and m_counters stay the same length.
    static void XMLCALL onEndElement(void* data, const XML_Char*) {
        cParser& parser = *static_cast<cParser*>(data);
        if (!parser.m_nodes.empty()) {
            parser.m_nodes.pop_back();
            parser.m_counters.pop_back();
        }
    }

    static void XMLCALL onCharacterData(void* data, const XML_Char* text, int length) {
        cParser& parser = *static_cast<cParser*>(data);
        if (parser.stopped())
            return;
        try {
            // With no open element the text goes to the document itself; inside a dropped element
            // (null) it is discarded.
            if (parser.m_nodes.empty())
                appendUtf8(parser.m_document.m_text, text, size_t(length));
            else if (cXmlDocument* node = parser.m_nodes.back())
                appendUtf8(node->m_text, text, size_t(length));
        } catch (...) {
            parser.m_failure = std::current_exception();
            XML_StopParser(parser.m_parser, XML_FALSE);
        }
    }

    void ignoreElement() {
        // A null entry drops the element's text and children, and onEndElement still pops one
        // entry for it.
        m_nodes.push_back(nullptr);
        m_counters.emplace_back();
    }

    void startElement(const char* rawName, const char** attributes) {
        // Depth is refused before anything is added, so the tree never holds more than kMaxDepth
        // levels.
        if (m_nodes.size() >= kMaxDepth) {
            fail("elements nested too deeply");
            return;
        }
        cXmlDocument* node = nullptr;
        cXmlNodeCounter* counter = nullptr;
        std::string name;
        if (m_nodes.empty()) {
            node = &m_document;
        } else {
            cXmlDocument* parent = m_nodes.back();
            // Inside a dropped element every descendant is dropped as well.
            if (!parent) {
                ignoreElement();
                return;
            }
            name = narrowName(rawName);
            counter = &m_counters.back();
            // The run counts same-named siblings in a row: a, a, b, a gives 1, 2, 1, 1, so the
            // last "a" matches the first existing "a".
            if (name == counter->m_lastName) {
                ++counter->m_runCount;
            } else {
                counter->m_lastName = name;
                counter->m_runCount = 1;
            }
            // Under a copied parent, an element overlays the run-count-th copied child of the same
            // name instead of adding another.
            if (parent->m_copied) {
                // "remove" is honoured only as the first attribute.
                bool remove = attributes[0] && std::strcmp(attributes[0], "remove") == 0;
                cXmlDocument* existing = nullptr;
                auto range = parent->m_children.equal_range(name);
                int position = counter->m_runCount - 1;
                for (auto it = range.first; it != range.second; ++it, --position) {
                    if (position == 0) {
                        existing = it->second;
                        break;
                    }
                }
                if (remove) {
                    if (existing) {
                        // When the matched child exists, every child of that name is deleted, not
                        // only the matched one.
                        for (auto it = range.first; it != range.second; ++it)
                            delete it->second;
                        parent->m_children.erase(range.first, range.second);
                        parent->childrenChanged();
                    }
                    // The removed element does not count in the run, so the next same-named
                    // element starts from the same position.
                    --counter->m_runCount;
                    ignoreElement();
                    return;
                }
                if (existing) {
                    node = existing;
                    // The element in the file gives the merged node its text.
                    if (node->m_copied)
                        node->m_text.clear();
                }
            }
            if (!node) {
                // The child is owned by unique_ptr until the parent holds it, so a throwing
                // emplace frees it.
                std::unique_ptr<cXmlDocument> child(new cXmlDocument());
                parent->m_children.emplace(name, child.get());
                parent->childrenChanged();
                node = child.release();
            }
        }

        const char** attribute = attributes;
        // "copy" is honoured only as the first attribute, and is applied before the others so they
        // are added on top of the copied ones.
        if (attribute[0] && std::strcmp(attribute[0], "copy") == 0) {
            copyInto(*node, fromUtf8(attribute[1]));
            if (stopped())
                return;
            attribute += 2;
        }
        if (attribute[0]) {
            tAttributes batch;
            size_t count = 0;
            // The attributes are counted first so the batch is reserved once.
            while (attribute[2 * count])
                ++count;
            batch.reserve(count);
            for (; attribute[0]; attribute += 2)
                batch.emplace_back(fromUtf8(attribute[0]), fromUtf8(attribute[1]));
            node->addAttributes(std::move(batch), true);
        }

        // The root has no counter, so only elements below it are counted.
        if (counter)
            ++counter->m_count;
        m_nodes.push_back(node);
        // A fresh counter for the new element's own children.
        m_counters.emplace_back();
    }

    // "copy": an element path from the document's root, or "file|path" from another document.
    void copyInto(cXmlDocument& node, const std::wstring& value) {
        // Without a file part, or with an empty one ("|a/b"), the path is looked up in this
        // document as parsed so far.
        const cXmlDocument* source = &m_document;
        cDocumentHold held;
        std::wstring path = value;
        size_t bar = value.find(L'|');
        if (bar != std::wstring::npos)
            path = value.substr(bar + 1);
        if (bar != std::wstring::npos && bar > 0) {
            std::string file = wideToNarrow(value.substr(0, bar));
            // A copy that cannot be followed makes this document malformed, like any other fault
            // of its own: a user file is then set aside for the one it shadows.
            try {
                if (cResourceManager* manager = getResourceManager()) {
                    // held lives to the end of copyInto, past copyFrom below.
                    held = cDocumentHold(manager->getXml(file));
                    source = static_cast<cXmlDocument*>(held.get());
                } else {
                    // Without a resource manager the file is parsed here; its own cLoadingGuard
                    // refuses a chain that comes back to a file being loaded.
                    m_ownSources.emplace_back(new cXmlDocument(file));
                    source = m_ownSources.back().get();
                }
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                fail("\"copy\" of \"" + wideToNarrow(value) + "\" failed (" +
                     describeException(std::current_exception()) + ")");
                return;
            }
        }
        size_t start = 0;
        // Segments are split on '/' or '\' and empty ones skipped, so "a//b\c" walks a, b, c
        // through the first child of each name; an empty path copies the source root.
        while (source && start <= path.size()) {
            size_t end = path.find_first_of(L"/\\", start);
            if (end == std::wstring::npos)
                end = path.size();
            if (end > start) {
                source = source->firstChild(wideToNarrow(path.substr(start, end - start)));
            }
            start = end + 1;
        }
        // A path that finds nothing, or one that names the node itself, copies nothing and is no
        // error.
        if (!source || source == &node)
            return;
        size_t size = treeSize(*source);
        // With 998 elements open, a source of height 3 gives 1001, over kMaxDepth, and fails.
        if (m_nodes.size() + treeHeight(*source) > kMaxDepth) {
            fail("\"copy\" nests elements too deeply");
            return;
        }
        if (size > m_copyBudget) {
            fail("\"copy\" makes the document too large");
            return;
        }
        m_copyBudget -= size;
        node.copyFrom(*source);
    }
};

// An empty node, made for children and for detached copies; it reads no file.
cXmlDocument::cXmlDocument() : cResource(std::string()) {}

cXmlDocument::cXmlDocument(const std::string& path) : cResource(path) {
    // A throwing constructor runs no destructor: the children made so far are freed here.
    try {
        loadFile(path);
    } catch (...) {
        deleteChildren();
        throw;
    }
}

cXmlDocument::~cXmlDocument() {
    deleteChildren();
}

// The children are owned as raw pointers and freed here; the tree is deleted recursively through
// each child's destructor.
void cXmlDocument::deleteChildren() {
    for (auto& child : m_children)
        delete child.second;
    m_children.clear();
    childrenChanged();
}

// m_copied is reset as well, so a new parse adds children instead of merging into old ones.
void cXmlDocument::clear() {
    deleteChildren();
    m_attributes.clear();
    m_text.clear();
    m_copied = false;
}

namespace {

// Documents being loaded, outermost first: a "copy" chain that comes back to one of them would
// otherwise load it again without end.
std::vector<std::string> g_loading;

class cLoadingGuard {
public:
    explicit cLoadingGuard(const std::string& path) {
        std::string key = path;
        toLowerNarrow(key);
        if (std::find(g_loading.begin(), g_loading.end(), key) != g_loading.end()) {
            std::string chain;
            for (const std::string& name : g_loading)
                chain += name + " -> ";
            // The message lists the chain, for example "a.xml -> b.xml -> a.xml".
            errorCallStack() = "XML \"copy\" loop: " + chain + key;
            throw cStringA(errorCallStack());
        }
        g_loading.push_back(key);
    }
    // Popping in the destructor removes the entry even when the load throws.
    ~cLoadingGuard() { g_loading.pop_back(); }
    cLoadingGuard(const cLoadingGuard&) = delete;
    cLoadingGuard& operator=(const cLoadingGuard&) = delete;
};

} // namespace

void cXmlDocument::loadFile(const std::string& path) {
    cLoadingGuard guard(path);
    IFileSystem* fileSystem = getFileSystem();
    if (!fileSystem)
        throw cStringA("File \"" + path + "\" not found.");
    // Only a user file gets the fallback below, and at most once: userFile is false before each
    // retry, so the loop runs at most twice.
    bool userFile = fileSystem->isUserFile(path);
    for (;;) {
        std::unique_ptr<IDataStream> stream;
        try {
            stream = fileSystem->openRead(path);
        } catch (...) {
            if (!userFile)
                throw;
            // A folder or a link that loops where the file should be: it holds nothing to keep and
            // is left alone (writes refuse it too); the file it shadowed, if any, is read instead.
            userFile = false;
            // Once the user file is forgotten, exists answers for the file it shadowed.
            fileSystem->forgetUserFile(path);
            const bool shadowed = fileSystem->exists(path);
            logError("The file \"" + userFilePath(*fileSystem, path) + "\" of the user folder cannot be opened and " +
                     "is left as it is" + (shadowed ? "; the file it shadowed is read instead: " : ": ") +
                     describeException(std::current_exception()));
            if (shadowed)
                continue;
            throw;
        }
        const bool parsed = parseStream(*stream);
        // The stream is closed before the file is copied, deleted or held.
        stream.reset();
        if (parsed)
            return;
        // Taken before the handling below, which may log and retry.
        std::string message = errorCallStack() + " filename: " + path;
        if (userFile) {
            userFile = false;
            const std::string shown = userFilePath(*fileSystem, path);
            // The player's bytes are kept beside the file before it makes way for the one it
            // shadowed; without a copy the file is held as it is, never thrown away.
            std::string badName;
            const eBadCopy copy = keepBadCopy(*fileSystem, path, &badName);
            // NOT_WRITTEN holds the file as it is; KEPT and EMPTY delete it, and a failed delete
            // makes the file system forget it so that the shadowed one is read.
            if (copy == eBadCopy::NOT_WRITTEN)
                fileSystem->holdUserFile(path);
            else if (!fileSystem->deleteFile(path))
                fileSystem->forgetUserFile(path);
            const bool shadowed = fileSystem->exists(path);
            logError("The file \"" + shown + "\" of the user folder cannot be used" +
                     (copy == eBadCopy::KEPT    ? " and is set aside as \"" + userFilePath(*fileSystem, badName) + "\""
                      : copy == eBadCopy::EMPTY ? " and is deleted"
                                                : " and stays as it is, not written over (no copy of it can be kept)") +
                     (shadowed ? "; the file it shadowed is read instead: " : ": ") + message);
            if (shadowed)
                continue;
        }
        // A failed load leaves an empty tree, not one half-built.
        clear();
        setErrorText(message);
        throw cStringA(message);
    }
}

bool cXmlDocument::parseStream(IDataStream& stream) {
    const int64_t size = stream.getSize();
    // read takes an int32_t count, so larger files are refused along with empty ones.
    if (size <= 0 || size > INT32_MAX) {
        clear();
        setErrorText(size > 0 ? "the file is too large to read whole" : "empty file");
        return false;
    }
    // The file's bytes live only while it is parsed: a buffer kept for the next parse held a
    // zeroed megabyte for the program's life, for files of 60 kB at most.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (stream.read(bytes.data(), int32_t(size)) != size) {
        clear();
        setErrorText("the file could not be read whole");
        return false;
    }
    return parseBytes(bytes.data(), bytes.size());
}

bool cXmlDocument::parseBytes(const uint8_t* data, size_t size) {
    clear();
    if (!data || size == 0) {
        setErrorText("empty file");
        return false;
    }
    // A first byte '>' selects the binary form; anything else is parsed as text.
    if (data[0] == '>')
        return readBinary(data, size);
    return parseText(data, size);
}

bool cXmlDocument::parseText(const uint8_t* data, size_t size) {
    // XML_Parse takes the length as int.
    if (size > size_t(INT32_MAX)) {
        setErrorText("file too large");
        return false;
    }
    cParser state(*this);
    // The parser is freed on every path, including the rethrow below.
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser)
        throw std::bad_alloc();
    state.m_parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), cParser::onStartElement, cParser::onEndElement);
    XML_SetCharacterDataHandler(parser.get(), cParser::onCharacterData);
    // The whole buffer is handed over in one call, marked as the final piece.
    XML_Status status = XML_Parse(parser.get(), reinterpret_cast<const char*>(data), int(size), XML_TRUE);
    // A captured exception takes precedence over the status.
    if (state.m_failure)
        std::rethrow_exception(state.m_failure);
    if (status == XML_STATUS_OK)
        return true;
    // A reason from fail wins, since the stop it made would otherwise be reported by Expat's own
    // error text.
    std::string reason = state.m_error.empty() ? XML_ErrorString(XML_GetErrorCode(parser.get())) : state.m_error;
    setErrorText(reason + " line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + " char " +
                 std::to_string(XML_GetCurrentColumnNumber(parser.get())));
    return false;
}

namespace {

// Reads a 4-byte little-endian count without moving p (the caller skips it) and checks that the
// bytes after it can hold count items of at least unit bytes: with 20 bytes left and unit 8, at
// most 2.
bool readCount(const uint8_t*& p, const uint8_t* end, size_t unit, int32_t& count) {
    if (end - p < 4)
        return false;
    count = readInt32LE(p);
    return count >= 0 && size_t(end - p - 4) / unit >= size_t(count);
}

bool readNarrow(const uint8_t*& p, const uint8_t* end, std::string& out) {
    out.clear();
    // A negative result means the string does not fit in what is left; p moves only on success.
    const int used = readNarrowString(p, size_t(end - p), out);
    if (used < 0)
        return false;
    p += used;
    return true;
}

bool readWide(const uint8_t*& p, const uint8_t* end, std::wstring& out) {
    out.clear();
    const int used = readWideString(p, size_t(end - p), out);
    if (used < 0)
        return false;
    p += used;
    return true;
}

} // namespace

bool cXmlDocument::readBinary(const uint8_t* data, size_t size) {
    // Skips the '>' marker; the rest is one node: attribute count, name and value pairs as wide
    // strings, child count, each child as a narrow name and a node, then the node's text.
    const uint8_t* p = data + 1;
    if (readBinaryNode(*this, p, data + size, 0))
        return true;
    setErrorText("bad binary XML data");
    return false;
}

bool cXmlDocument::readBinaryNode(cXmlDocument& node, const uint8_t*& p, const uint8_t* end, int depth) {
    // The same depth limit as the text parser.
    if (size_t(depth) >= kMaxDepth)
        return false;
    int32_t attributes = 0;
    if (!readCount(p, end, 8, attributes))
        return false;
    p += 4;
    tAttributes batch;
    // At most 1024 entries are reserved up front; more grow as they are read.
    batch.reserve(size_t(std::min(attributes, int32_t(1024))));
    for (int32_t i = 0; i < attributes; ++i) {
        batch.emplace_back();
        if (!readWide(p, end, batch.back().first) || !readWide(p, end, batch.back().second))
            return false;
    }
    node.addAttributes(std::move(batch), false);
    int32_t children = 0;
    if (!readCount(p, end, 8, children))
        return false;
    p += 4;
    std::string childName;
    for (int32_t i = 0; i < children; ++i) {
        if (!readNarrow(p, end, childName))
            return false;
        std::unique_ptr<cXmlDocument> child(new cXmlDocument());
        cXmlDocument* raw = child.get();
        // The child is attached before it is read, so a failure part-way leaves it in the tree,
        // where clear frees it.
        node.m_children.emplace(childName, child.release());
        node.childrenChanged();
        if (!readBinaryNode(*raw, p, end, depth + 1))
            return false;
    }
    return readWide(p, end, node.m_text);
}

void cXmlDocument::copyFrom(const cXmlDocument& source) {
    if (&source == this)
        return;
    // Copy into a detached node first: the source may be an ancestor of this node.
    cXmlDocument copy;
    copy.copyTree(source);
    deleteChildren();
    // After deleteChildren, the swap leaves copy with no children; the replaced attributes move
    // into copy and are freed with it.
    m_children.swap(copy.m_children);
    childrenChanged();
    m_attributes.swap(copy.m_attributes);
    m_copied = true;
}

void cXmlDocument::copyTree(const cXmlDocument& source) {
    // Every copied node is marked, so elements of the file that follow merge into these nodes.
    m_copied = true;
    m_attributes = source.m_attributes;
    for (const auto& child : source.m_children) {
        std::unique_ptr<cXmlDocument> copy(new cXmlDocument());
        copy->m_text = child.second->m_text;
        copy->copyTree(*child.second);
        // Hinting at the end keeps the children in the source's order, since the source is walked
        // in order.
        m_children.emplace_hint(m_children.end(), child.first, copy.release());
        childrenChanged();
    }
}

bool cXmlDocument::decRef() {
    return true;
}

int cXmlDocument::getKind() const {
    return RESOURCE_XML;
}

} // namespace Engine
