/*
 * Tests for cXmlDocument: parsing text and binary bytes into a tree of IXmlNode, finding and
 * listing children and attributes, value conversions, the "copy" and "remove" inheritance rules,
 * error text with line and column, and loading by path, where user files shadow data files. The
 * helpers above the fixture parse from strings, walk slash paths and build the binary form byte by
 * byte. The fixture creates a cFileSystem over its data folder only when first asked, and a
 * cResourceManager after it. Tests that load by path call fileSystem() first, because the
 * documents are never handed a file system.
 */
#include "engine/core/XmlDocument.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DocumentHold.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "tests/support/FileServices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records a test failure that shows the text when parseBytes returns false, but still returns the
// document so the test can go on.
std::unique_ptr<cXmlDocument> parse(const std::string& text) {
    auto document = std::make_unique<cXmlDocument>();
    EXPECT_TRUE(document->parseBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size())) << text;
    return document;
}

// Returns only parseBytes' result, for inputs a test expects to be refused.
bool parses(const std::string& bytes) {
    cXmlDocument document;
    return document.parseBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Looks up each '/'-separated segment with findNode, starting from node, and gives nullptr at the
// first missing one. For example, "A/C/B/B" makes four lookups.
IXmlNode* child(const IXmlNode* node, const std::string& path) {
    IXmlNode* current = const_cast<IXmlNode*>(node);
    size_t start = 0;
    // After the last segment, end equals the size and start becomes size + 1, which ends the loop.
    // A path ending in '/' looks up an empty name as its last step.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        IXmlNode* next = nullptr;
        if (!current->findNode(path.substr(start, end - start), next))
            return nullptr;
        current = next;
        start = end + 1;
    }
    return current;
}

// Lists names in the document's own iteration order, so tests can compare it with getNodeAt and
// expect name order.
std::vector<std::string> childNames(const cXmlDocument& node) {
    std::vector<std::string> names;
    for (auto it = node.nodesBegin(); it != node.nodesEnd(); ++it)
        names.push_back(it->first);
    return names;
}

// Builders of the binary form: little-endian counts, UTF-16 units as 2 bytes.
std::string int32le(int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = char(uint32_t(v) >> (8 * i));
    return out;
}
// A count of bytes followed by the bytes, the form used for element names.
std::string narrowBin(const std::string& s) {
    return int32le(int32_t(s.size())) + s;
}
// The count is in wchar_t units (s.size()), followed by the bytes from utf16Bytes. This is the
// form used for attribute names, values and text.
std::string wideBin(const std::wstring& s) {
    return int32le(int32_t(s.size())) + TestSupport::utf16Bytes(s, false);
}

// A data folder with the files a test writes, the file system over it, and a user folder of its own.
class XmlDocument : public ::testing::Test {
protected:
    // Destroys the manager before the file system, the reverse of the order manager() creates them
    // in.
    void TearDown() override {
        m_manager.reset();
        m_fileSystem.reset();
    }

    void writeData(const std::string& name, const std::string& bytes) const { m_folders.writeData(name, bytes); }
    // The first call builds the file system over the data folder, with "pack" as the second
    // argument. Later calls reuse it until a test resets m_fileSystem to pick up files written
    // since.
    IFileSystem& fileSystem() {
        if (!m_fileSystem)
            m_fileSystem = std::make_unique<cFileSystem>(m_folders.dataFolder(), "pack");
        return *m_fileSystem;
    }
    // Makes sure the file system exists before the manager is built.
    cResourceManager& manager() {
        fileSystem();
        if (!m_manager)
            m_manager = std::make_unique<cResourceManager>();
        return *m_manager;
    }
    void writeUser(const std::string& name, const std::string& bytes) {
        auto file = fileSystem().openWrite(name, true);
        file->write(bytes.data(), int32_t(bytes.size()));
        file->close();
    }
    std::string readUser(const std::string& name) { return TestSupport::readFileBytes(readUserPath(name)); }
    // Copies each wide unit of the user folder into a char, so the path is right only while the
    // folder holds units below 256.
    std::string readUserPath(const std::string& name) {
        const std::wstring& folder = fileSystem().getUserFolder();
        return std::string(folder.begin(), folder.end()) + name;
    }
    // The text of the exception a load throws, whatever its type.
    std::string loadError(const std::string& path) {
        fileSystem();
        try {
            cXmlDocument document(path);
        } catch (const cStringA& text) {
            return text;
        } catch (const std::string& text) {
            return "std::string: " + text;
        } catch (const char* text) {
            return std::string("char*: ") + text;
        }
        return "no error";
    }

    // Holds the data and user folders that writeData, userPath and the file system use.
    TestSupport::DataFolders m_folders;
    // Null until fileSystem() is called. Tests reset it to get a file system that reads the
    // current files afresh.
    std::unique_ptr<cFileSystem> m_fileSystem;
    std::unique_ptr<cResourceManager> m_manager;
};

} // namespace

// Children are listed sorted by name, with equal names kept in file order; getNodeAt indexes that
// same order.
TEST_F(XmlDocument, ChildrenAreEnumeratedInNameOrderAndListedInFileOrder) {
    auto doc = parse("<Root><Zeta/><Item n='1'/><Alpha/><Item n='2'/><Mid/><Item n='3'/></Root>");
    EXPECT_EQ(childNames(*doc), (std::vector<std::string>{"Alpha", "Item", "Item", "Item", "Mid", "Zeta"}));
    std::string name;
    IXmlNode* node = nullptr;
    ASSERT_TRUE(doc->getNodeAt(0, node, &name));
    EXPECT_EQ(name, "Alpha");
    ASSERT_TRUE(doc->getNodeAt(5, node, &name));
    EXPECT_EQ(name, "Zeta");
    // Index 6 is one past the six children, and -1 is below zero: both give false.
    EXPECT_FALSE(doc->getNodeAt(6, node));
    EXPECT_FALSE(doc->getNodeAt(-1, node));
    // Any order of indexes gives the same children as a walk from the start.
    const std::vector<std::string> names = childNames(*doc);
    // Jumps back, forwards and repeats an index, so getNodeAt must not depend on being called in
    // sequence.
    for (int index : {3, 4, 1, 5, 0, 2, 2, 5}) {
        ASSERT_TRUE(doc->getNodeAt(index, node, &name));
        EXPECT_EQ(name, names[size_t(index)]) << index;
    }

    tXmlNodeList items;
    // getNodes returns only the three Items, in file order, which the n attributes 1, 2, 3
    // confirm.
    EXPECT_EQ(doc->getNodes("Item", items), 3);
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->getAttribute(L"n"), std::to_wstring(i + 1));
    EXPECT_EQ(doc->countNodes("Item"), 3);
    // getNodeCount and getChildCount both count all six children, duplicates included.
    EXPECT_EQ(doc->getNodeCount(), 6);
    EXPECT_EQ(doc->getChildCount(), 6);

    IXmlNode* leaf = nullptr;
    ASSERT_TRUE(doc->findNode("Alpha", leaf));
    IXmlNode* untouched = leaf;
    // A leaf has no children, so index 0 fails.
    EXPECT_FALSE(leaf->getNodeAt(0, node));
    EXPECT_FALSE(doc->findNode("Missing", leaf));
    // A failed findNode leaves the out pointer holding what it held before.
    EXPECT_EQ(leaf, untouched);
}

TEST_F(XmlDocument, CollectNodesWalksTheWholeTree) {
    auto doc = parse("<R><B><X i='2'/></B><X i='1'/><A><X i='3'/><C><X i='4'/></C></A></R>");
    tXmlNodeList found;
    // Trace: R's own X (i=1) comes first, then A's subtree (A's X i=3, then C's X i=4), then B's X
    // (i=2).
    EXPECT_EQ(doc->collectNodes("X", found), 4);
    std::wstring order;
    for (IXmlNode* node : found)
        order += node->getAttribute(L"i");
    // Own children first, then each child's in name order (A before B before X).
    EXPECT_EQ(order, L"1342");
}

TEST_F(XmlDocument, AttributesAreUtf16AndMissingOnesAreEmpty) {
    // é (2 bytes), € (3 bytes), 😀 (4 bytes: a surrogate pair), an escaped quote and ampersand.
    auto doc = parse("<R a='\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80' b='&quot;&amp;&lt;' z='last'/>");
    // The four UTF-8 bytes of the emoji become two UTF-16 units, 0xD83D 0xDE00. Each shorter
    // sequence becomes one unit.
    EXPECT_EQ(doc->getAttribute(L"a"), (std::wstring{0xE9, 0x20AC, 0xD83D, 0xDE00}));
    // Entities are decoded in attribute values.
    EXPECT_EQ(doc->getAttribute(std::wstring(L"b")), L"\"&<");
    EXPECT_EQ(doc->getAttribute(L"missing"), L"");
    EXPECT_EQ(doc->getAttributeCount(), 3);
    ASSERT_NE(doc->getAttributeAt(2), nullptr);
    EXPECT_EQ(doc->getAttributeAt(2)->first, L"z");
    // An index equal to the count gives nullptr rather than an entry.
    EXPECT_EQ(doc->getAttributeAt(3), nullptr);
    EXPECT_EQ(doc->attributesBegin()->first, L"a");
}

TEST_F(XmlDocument, ElementNamesAreNarrow) {
    // An element named with é (Latin-1 range) becomes the byte 0xE9; ASCII stays as it is.
    auto doc = parse("<R><caf\xC3\xA9/><plain/></R>");
    IXmlNode* node = nullptr;
    EXPECT_TRUE(doc->findNode("caf\xE9", node));
    EXPECT_TRUE(doc->findNode("plain", node));
}

TEST_F(XmlDocument, TextKeepsWhiteSpaceAroundChildren) {
    auto doc = parse("<R>\n  <A>x &amp; <![CDATA[<y>]]></A>\n  <B/>\n</R>");
    // getText holds only R's own text, the whitespace around its children. A's text is not part of
    // it.
    EXPECT_EQ(doc->getText(), L"\n  \n  \n");
    // Inside A, the entity is decoded and the CDATA section is kept as literal characters.
    EXPECT_EQ(child(doc.get(), "A")->asWString(), L"x & <y>");
}

TEST_F(XmlDocument, GetValueReadsChildElementTextNotAttributes) {
    auto doc = parse("<R Speed='9'><Speed>1.5</Speed><Speed>2.5</Speed><Flag>1</Flag><Pos>3.5,-2</Pos>"
                     "<Col>80FF0000</Col><Big>-9000000000</Big><U>0x1F</U><I>-12abc</I><W>caf\xC3\xA9</W>"
                     "<Bad>abc</Bad></R>");
    float speed = 0;
    // R's attribute Speed='9' is ignored, and the first of the two Speed children wins (1.5, not
    // 2.5).
    EXPECT_TRUE(doc->getValue("Speed", speed));
    EXPECT_FLOAT_EQ(speed, 1.5f);
    double d = 0;
    EXPECT_TRUE(doc->getValue("Speed", d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    bool flag = false;
    EXPECT_TRUE(doc->getValue("Flag", flag));
    EXPECT_TRUE(flag);
    cVector2 pos;
    EXPECT_TRUE(doc->getValue("Pos", pos));
    EXPECT_EQ(pos, cVector2(3.5f, -2.0f));
    cColor color;
    EXPECT_TRUE(doc->getValue("Col", color));
    // 0x80 / 255 = 0.50196 for alpha, and 0xFF / 255 = 1.0 for red.
    EXPECT_NEAR(color.a, 0.50196f, 1e-4);
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    int64_t big = 0;
    EXPECT_TRUE(doc->getValue("Big", big));
    EXPECT_EQ(big, -9000000000LL);
    uint32_t u = 0;
    // The 0x prefix is accepted: 0x1F gives 31.
    EXPECT_TRUE(doc->getValue("U", u));
    EXPECT_EQ(u, 31u);
    int32_t i = 0;
    // Parsing stops at the first non-digit, so "-12abc" gives -12.
    EXPECT_TRUE(doc->getValue("I", i));
    EXPECT_EQ(i, -12);
    std::wstring w;
    EXPECT_TRUE(doc->getValue("W", w));
    EXPECT_EQ(w, L"caf\xE9");
    std::string n;
    // The narrow string receives é as the single byte 0xE9.
    EXPECT_TRUE(doc->getValue("W", n));
    EXPECT_EQ(n, "caf\xE9");

    // A missing child and unparsable text both leave the caller's default.
    float keep = 7.0f;
    EXPECT_FALSE(doc->getValue("Missing", keep));
    // The result says only that the child exists: "Bad" exists, so true, yet its text does not
    // convert, so keep stays 7.
    EXPECT_TRUE(doc->getValue("Bad", keep));
    EXPECT_EQ(keep, 7.0f);
    int32_t keepInt = 5;
    EXPECT_FALSE(doc->getValue("speed", keepInt)); // names are case-sensitive
    EXPECT_EQ(keepInt, 5);
}

TEST_F(XmlDocument, ConversionsOfTheNodesOwnText) {
    auto doc = parse("<R><F> 2.25</F><N>-42</N><H>4294967295</H><V>1 2</V><C>FF0000</C><C8>80FF0000</C8>"
                     "<T>1</T><X>junk</X><E/></R>");
    // The leading space before 2.25 is skipped.
    EXPECT_FLOAT_EQ(child(doc.get(), "F")->asFloat(), 2.25f);
    EXPECT_DOUBLE_EQ(child(doc.get(), "F")->asDouble(), 2.25);
    EXPECT_EQ(child(doc.get(), "N")->asInt(), -42);
    EXPECT_EQ(child(doc.get(), "N")->asLong(), -42);
    EXPECT_EQ(child(doc.get(), "N")->asLongLong(), -42);
    // 4294967295 is the largest 32-bit unsigned value and must not be clipped to a signed range.
    EXPECT_EQ(child(doc.get(), "H")->asUInt(), 4294967295u);
    EXPECT_EQ(child(doc.get(), "H")->asULong(), 4294967295u);
    EXPECT_EQ(child(doc.get(), "V")->asVector2(), cVector2(1.0f, 2.0f));
    // Six digits are 0x00RRGGBB here: alpha 0, unlike parseColor.
    cColor six = child(doc.get(), "C")->asColor();
    EXPECT_FLOAT_EQ(six.r, 1.0f);
    EXPECT_FLOAT_EQ(six.a, 0.0f);
    EXPECT_NEAR(child(doc.get(), "C8")->asColor().a, 0.50196f, 1e-4);
    EXPECT_TRUE(child(doc.get(), "T")->asBool());
    EXPECT_EQ(child(doc.get(), "T")->asString(), "1");
    // Unparsable or empty text gives zero.
    for (const char* name : {"X", "E"}) {
        IXmlNode* node = child(doc.get(), name);
        EXPECT_EQ(node->asInt(), 0) << name;
        EXPECT_EQ(node->asFloat(), 0.0f) << name;
        EXPECT_FALSE(node->asBool()) << name;
        EXPECT_EQ(node->asColor().a, 0.0f) << name;
    }
}

TEST_F(XmlDocument, CopyInheritsAnEarlierElementOfTheSameFile) {
    auto doc = parse("<R><Base w='1' h='2'><Part k='a'>text</Part></Base>"
                     "<Tpl><Deep x='1'/></Tpl>"
                     "<Win copy='Base' h='5' extra='e'/>"
                     "<Win2 copy='Tpl\\Deep'/>"
                     "<None copy='Base/Missing' own='o'/>"
                     "<Later copy='After'/><After a='1'/>"
                     "<Bar copy='|Tpl/Deep'/></R>");
    // Win takes w from Base, keeps its own h=5 over Base's h=2, adds extra, and loses the copy
    // attribute itself.
    IXmlNode* win = child(doc.get(), "Win");
    EXPECT_EQ(win->getAttribute(L"w"), L"1");
    EXPECT_EQ(win->getAttribute(L"h"), L"5");
    EXPECT_EQ(win->getAttribute(L"extra"), L"e");
    EXPECT_EQ(win->getAttribute(L"copy"), L"");
    ASSERT_NE(child(win, "Part"), nullptr);
    EXPECT_EQ(child(win, "Part")->getAttribute(L"k"), L"a");
    EXPECT_TRUE(static_cast<cXmlDocument*>(win)->isCopied());
    // A backslash (written "\\" in the C++ source) separates path steps as '/' does.
    EXPECT_EQ(child(doc.get(), "Win2")->getAttribute(L"x"), L"1");
    // An empty file part names this document.
    EXPECT_EQ(child(doc.get(), "Bar")->getAttribute(L"x"), L"1");
    // A path that is not found, or an element later in the file, copies nothing.
    EXPECT_EQ(child(doc.get(), "None")->getAttributeCount(), 1);
    // After is not yet parsed when Later is read, so nothing is copied. The copy attribute is
    // still removed, leaving zero attributes.
    EXPECT_EQ(child(doc.get(), "Later")->getAttributeCount(), 0);
    // "copy" counts only as the first attribute.
    auto plain = parse("<R><Base a='1'/><X b='2' copy='Base'/></R>");
    EXPECT_EQ(child(plain.get(), "X")->getAttribute(L"copy"), L"Base");
    EXPECT_EQ(child(plain.get(), "X")->getAttribute(L"a"), L"");
}

TEST_F(XmlDocument, CopiedChildTextIsInheritedAndReplacedByAMergingElement) {
    auto doc = parse("<R><Base><Speed>1.5</Speed><Name>n</Name></Base>"
                     "<W copy='Base'><Speed>2.5</Speed></W></R>");
    IXmlNode* w = child(doc.get(), "W");
    float speed = 0;
    // W's own Speed merges into the inherited one instead of adding a second, so the first Speed
    // now reads 2.5.
    EXPECT_TRUE(w->getValue("Speed", speed));
    EXPECT_FLOAT_EQ(speed, 2.5f);
    std::wstring name;
    // Name is not given in W, so it comes unchanged from Base.
    EXPECT_TRUE(w->getValue("Name", name));
    EXPECT_EQ(name, L"n");
}

TEST_F(XmlDocument, MergedChildrenFollowTheirRunCount) {
    auto doc = parse("<R><Base><Item v='1'/><Item v='2'/><Other/></Base>"
                     "<A copy='Base'><Item m='a'/><Item m='b'/><Item m='c'/></A>"
                     "<B copy='Base'><Item m='a'/><Other o='1'/><Item m='b'/></B></R>");
    tXmlNodeList items;
    child(doc.get(), "A")->getNodes("Item", items);
    ASSERT_EQ(items.size(), 3u);
    // A's three Items meet Base's two in order: the first two merge (1a, 2b), and the third is new
    // (c alone).
    EXPECT_EQ(items[0]->getAttribute(L"v") + items[0]->getAttribute(L"m"), L"1a");
    EXPECT_EQ(items[1]->getAttribute(L"v") + items[1]->getAttribute(L"m"), L"2b");
    EXPECT_EQ(items[2]->getAttribute(L"v") + items[2]->getAttribute(L"m"), L"c");

    // Another element between two Items restarts the run: the later Item merges into the first.
    items.clear();
    child(doc.get(), "B")->getNodes("Item", items);
    // In B, Item a merges into Base's first Item; Other breaks the run, so Item b merges into that
    // first Item again, overwriting m with b. Base's second Item keeps no m.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getAttribute(L"m"), L"b");
    EXPECT_EQ(items[1]->getAttribute(L"m"), L"");
    EXPECT_EQ(child(doc.get(), "B/Other")->getAttribute(L"o"), L"1");
}

TEST_F(XmlDocument, RemoveDeletesInheritedChildrenOnlyInCopiedElements) {
    auto doc = parse("<R><Base><Item v='1'><Sub/></Item><Item v='2'/><Keep/></Base>"
                     "<A copy='Base'><Item remove=''><Ignored/></Item><Item v='3'/></A>"
                     "<B><Item remove='yes'/></B></R>");
    tXmlNodeList items;
    child(doc.get(), "A")->getNodes("Item", items);
    // In copied A, Item remove='' deletes the first inherited Item, its Sub and the Ignored child
    // written inside it. The next Item (v=3) then merges into Base's second Item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getAttribute(L"v"), L"3");
    // The merged Item carries no children: Base's second Item had none.
    EXPECT_EQ(items[0]->getNodeCount(), 0);
    EXPECT_NE(child(doc.get(), "A/Keep"), nullptr);
    // B copies nothing, so remove is only an ordinary attribute there.
    EXPECT_EQ(child(doc.get(), "B/Item")->getAttribute(L"remove"), L"yes");
}

TEST_F(XmlDocument, CopyOfAnAncestorEnds) {
    // B and C copy A while A is still open.
    auto doc = parse("<R><A x='1'><B copy='A'/><C copy='A'/></A></R>");
    IXmlNode* b = child(doc.get(), "A/B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getAttribute(L"x"), L"1");
    // B got A's children as they were when B started: B itself, still empty.
    EXPECT_NE(child(b, "B"), nullptr);
    // C copies A after B closed, so C gets B with B's own copied B, which makes A/C/B/B.
    EXPECT_NE(child(doc.get(), "A/C/B/B"), nullptr);
}

TEST_F(XmlDocument, CopiesThatExplodeOrNestTooDeeplyAreRefused) {
    // Every level copies the whole tree before it: 2^40 nodes if nothing stopped it.
    std::string text = "<R><L0 a='1'/>";
    // Each level Li holds x and y, each copying all of L(i-1), so the count doubles forty times.
    for (int i = 1; i <= 40; ++i)
        text += "<L" + std::to_string(i) + "><x copy='L" + std::to_string(i - 1) + "'/><y copy='L" +
                std::to_string(i - 1) + "'/></L" + std::to_string(i) + ">";
    text += "</R>";
    EXPECT_FALSE(parses(text));

    std::string deep;
    // 5000 nested elements, with no copies at all, must also be refused.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    for (int i = 0; i < 5000; ++i)
        deep += "</a>";
    EXPECT_FALSE(parses(deep));
}

TEST_F(XmlDocument, MalformedTextFailsWithLineAndColumn) {
    struct Case {
        std::string text, error;
    } cases[] = {
        {"<R>\n<A></R>", "mismatched tag line 2 char 5"},
        {"<R a='1' a='2'/>", "duplicate attribute line 1 char 9"},
        {"<R>", "no element found line 1 char 3"},
        {"plain text", "syntax error line 1 char 0"},
        {"<R/><S/>", "junk after document element line 1 char 4"},
        {"", "empty file"},
    };
    for (const Case& c : cases) {
        // Set to "stale" first, so each case proves that the failed parse writes its own error
        // text.
        errorCallStack() = "stale";
        EXPECT_FALSE(parses(c.text)) << c.text;
        EXPECT_EQ(errorCallStack(), c.error) << c.text;
    }
}

TEST_F(XmlDocument, Utf16TextWithOrWithoutByteOrderUnitIsRead) {
    // Builds UTF-16 low byte first, with the FF FE byte-order unit only when bom is true.
    auto utf16 = [](const std::wstring& text, bool bom) {
        std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
        for (wchar_t c : text) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    };
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><game name=\"\x0416\"/></main>";
    for (bool bom : {true, false}) {
        auto doc = parse(utf16(text, bom));
        // 0x0416 is outside the Latin-1 range, so the test shows the text really was read as
        // UTF-16.
        EXPECT_EQ(child(doc.get(), "game")->getAttribute(L"name"), std::wstring(1, wchar_t(0x0416))) << bom;
    }
}

TEST_F(XmlDocument, ParsingAgainGivesAFreshTree) {
    cXmlDocument doc;
    std::string first = "<R a='1'><X/><X/></R>", second = "<R b='2'><X/></R>";
    ASSERT_TRUE(doc.parseBytes(reinterpret_cast<const uint8_t*>(first.data()), first.size()));
    IXmlNode* node = nullptr;
    ASSERT_TRUE(doc.getNodeAt(1, node));
    // The second parse must discard the first tree: one X, attribute a gone, b present.
    ASSERT_TRUE(doc.parseBytes(reinterpret_cast<const uint8_t*>(second.data()), second.size()));
    EXPECT_EQ(doc.countNodes("X"), 1);
    EXPECT_FALSE(doc.getNodeAt(1, node));
    EXPECT_TRUE(doc.getNodeAt(0, node));
    EXPECT_EQ(doc.getAttribute(L"a"), L"");
    EXPECT_EQ(doc.getAttribute(L"b"), L"2");
}

TEST_F(XmlDocument, BinaryFormIsDecoded) {
    // Root: attributes b, a (and a duplicate a), children Zeta then Alpha, text "t".
    std::string leaf = int32le(0) + int32le(0) + wideBin(L"");
    std::string zeta = int32le(1) + wideBin(L"k") + wideBin(L"\x0416") + int32le(0) + wideBin(L"z");
    std::string bytes = ">" + int32le(3) + wideBin(L"b") + wideBin(L"2") + wideBin(L"a") + wideBin(L"1") +
                        wideBin(L"a") + wideBin(L"dup") + int32le(2) + narrowBin("Zeta") + zeta + narrowBin("Alpha") +
                        leaf + wideBin(L"t");
    auto doc = parse(bytes);
    // Of the two a attributes, the first (1) is kept and dup is dropped.
    EXPECT_EQ(doc->getAttribute(L"a"), L"1");
    EXPECT_EQ(doc->getAttribute(L"b"), L"2");
    EXPECT_EQ(doc->getText(), L"t");
    // Zeta is written before Alpha, yet the children are listed in name order.
    EXPECT_EQ(childNames(*doc), (std::vector<std::string>{"Alpha", "Zeta"}));
    EXPECT_EQ(child(doc.get(), "Zeta")->getAttribute(L"k"), std::wstring(1, wchar_t(0x0416)));
    EXPECT_EQ(child(doc.get(), "Zeta")->asWString(), L"z");

    // Every cut-off prefix, and counts that run past the end, fail without reading past the data.
    for (size_t length = 1; length < bytes.size(); ++length)
        EXPECT_FALSE(parses(bytes.substr(0, length))) << length;
    // Attribute counts of 0x7FFFFFFF and -1, and a name claiming 0x40000000 UTF-16 units, all
    // exceed the few bytes that follow.
    EXPECT_FALSE(parses(">" + int32le(0x7FFFFFFF)));
    EXPECT_FALSE(parses(">" + int32le(-1)));
    EXPECT_FALSE(parses(">" + int32le(1) + int32le(0x40000000)));
}

TEST_F(XmlDocument, LoadsAFileOfTheNameSpace) {
    writeData("Layouts/Main.xml", "<R><Button name='ok'/></R>");
    fileSystem();
    // The path differs in case from the file written, so lookup by path ignores case.
    cXmlDocument doc("layouts/MAIN.xml");
    EXPECT_EQ(child(&doc, "Button")->getAttribute(L"name"), L"ok");
    EXPECT_EQ(doc.getKind(), RESOURCE_XML);
    EXPECT_TRUE(doc.decRef());
}

TEST_F(XmlDocument, LoadFailuresNameTheFile) {
    writeData("bad.xml", "<R>\n  <A>\n</R>");
    writeData("empty.xml", "");
    // A missing file throws a std::string, while parse failures throw cStringA text ending in "
    // filename: " and the path.
    EXPECT_EQ(loadError("missing.xml"), "std::string: File \"missing.xml\" not found.");
    EXPECT_EQ(loadError("bad.xml"), "mismatched tag line 3 char 2 filename: bad.xml");
    // The load also leaves the same text in errorCallStack.
    EXPECT_EQ(errorCallStack(), "mismatched tag line 3 char 2 filename: bad.xml");
    EXPECT_EQ(loadError("empty.xml"), "empty file filename: empty.xml");
}

TEST_F(XmlDocument, BinaryFormIsReadEvenWithTheXmlExtension) {
    // The leading '>' selects the binary decoder whatever the file's extension.
    writeData("pre.xml", ">" + int32le(1) + wideBin(L"k") + wideBin(L"v") + int32le(0) + wideBin(L""));
    fileSystem();
    cXmlDocument doc("pre.xml");
    EXPECT_EQ(doc.getAttribute(L"k"), L"v");
}

TEST_F(XmlDocument, MalformedUserFileMakesWayForTheFileItShadowed) {
    writeData("sys/settings.xml", "<main><sound volume='50'/></main>");
    const std::string cut = "<main><graphics full='1'/><sound volume='8";
    writeUser("sys/settings.xml", cut);
    ASSERT_TRUE(fileSystem().isUserFile("sys/settings.xml"));

    // The user file is cut off, so the load falls back to the data file of the same name.
    cXmlDocument doc("sys/settings.xml");
    // A fresh tree: nothing of the half-read user file is left.
    EXPECT_EQ(child(&doc, "sound")->getAttribute(L"volume"), L"50");
    EXPECT_EQ(child(&doc, "graphics"), nullptr);
    // The user file no longer counts as one, because it has been moved aside.
    EXPECT_FALSE(fileSystem().isUserFile("sys/settings.xml"));
    // The player's bytes are kept beside it.
    EXPECT_EQ(readUser("sys/settings.xml.bad"), cut);
}

TEST_F(XmlDocument, MalformedUserFileWithNothingBehindItIsReported) {
    writeUser("profiles/00000001.xml", "<Props><prop");
    // With no data file behind it, the parse error is thrown, and the user file is still moved to
    // .bad.
    EXPECT_EQ(loadError("profiles/00000001.xml"), "unclosed token line 1 char 7 filename: profiles/00000001.xml");
    EXPECT_FALSE(fileSystem().exists("profiles/00000001.xml"));
    EXPECT_EQ(readUser("profiles/00000001.xml.bad"), "<Props><prop");
}

TEST_F(XmlDocument, MalformedUserFileIsKeptBesideItself) {
    // Written by another program, in its own case.
    m_folders.writeUser("Profiles/00000001.xml", "<Props><prop");
    EXPECT_NE(loadError("profiles/00000001.xml"), "");
    EXPECT_EQ(readUser("Profiles/00000001.xml.bad"), "<Props><prop");
    // The .bad copy goes next to the existing "Profiles" folder, and no lower-case folder is
    // created.
    EXPECT_FALSE(std::filesystem::exists(m_folders.userPath("profiles")));
}

// Where no copy of a malformed user file can be kept (a full disk, a read-only folder), it is not
// deleted: it stays as it is, the file it shadowed (or none) is read, nothing writes over it while
// the game runs, and the log says so. A later run with room sets it aside.
TEST_F(XmlDocument, AMalformedUserFileOfWhichNoCopyCanBeKeptStaysAsItIs) {
    writeData("sys/settings.xml", "<main><sound volume='50'/></main>");
    const std::string cut = "<main><sound volume='8";
    for (const int fault : {ENOSPC, EROFS}) {
        SCOPED_TRACE(fault);
        // Both files are rewritten each round, because the later part of the round moves the
        // profile aside.
        for (const char* name : {"sys/settings.xml", "profiles/00000001.xml"})
            m_folders.writeUser(name, cut);
        // A new file system sees the freshly written user files.
        m_fileSystem.reset();
        fileSystem();
        // The length of the log before this round, so only lines added now are searched.
        const size_t logged = std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log").size() : 0;
        // Makes writes fail with the given errno, so the .bad copy cannot be made.
        setWriteFault(fault);
        {
            cXmlDocument settings("sys/settings.xml");
            EXPECT_EQ(child(&settings, "sound")->getAttribute(L"volume"), L"50");
        }
        EXPECT_EQ(loadError("profiles/00000001.xml"), "unclosed token line 1 char 6 filename: profiles/00000001.xml");
        setWriteFault(0);
        // Even with writes working again, this file system refuses to write over the file it could
        // not set aside.
        EXPECT_ANY_THROW(fileSystem().openWrite("sys/settings.xml", true)) << "not written over while the game runs";
        for (const char* name : {"sys/settings.xml", "profiles/00000001.xml"}) {
            EXPECT_EQ(readUser(name), cut) << name;
            EXPECT_FALSE(std::filesystem::exists(readUserPath(std::string(name) + ".bad"))) << name;
            EXPECT_NE(TestSupport::readFileBytes("error.log")
                          .substr(logged)
                          .find("The file \"" + readUserPath(name) +
                                "\" of the user folder cannot be used and stays as it is, not written over (no copy "
                                "of it can be kept)"),
                      std::string::npos)
                << name;
        }
        // Clears the failures and drops the file system, so the next load sets the profile aside
        // as usual.
        resetWriteFailures();
        m_fileSystem.reset();
        EXPECT_EQ(loadError("profiles/00000001.xml"), "unclosed token line 1 char 6 filename: profiles/00000001.xml");
        EXPECT_EQ(readUser("profiles/00000001.xml.bad"), cut);
        EXPECT_FALSE(std::filesystem::exists(readUserPath("profiles/00000001.xml")));
        std::filesystem::remove(readUserPath("profiles/00000001.xml.bad"));
    }
}

TEST_F(XmlDocument, CopyFromAnotherFileGoesThroughTheResourceCache) {
    writeData("base.xml", "<B><Tpl><Button w='10'><Label t='x'/></Button></Tpl></B>");
    writeData("screen.xml", "<S><Ok copy='base.xml|Tpl/Button' h='4'/><No copy='base.xml|Tpl/Missing'/></S>");
    // Loading screen.xml makes the manager load base.xml too, and the test expects it to stay
    // cached afterwards.
    IXmlNode* screen = manager().getXml("screen.xml");
    IXmlNode* ok = child(screen, "Ok");
    EXPECT_EQ(ok->getAttribute(L"w"), L"10");
    EXPECT_EQ(ok->getAttribute(L"h"), L"4");
    EXPECT_NE(child(ok, "Label"), nullptr);
    // A missing path in the other file copies nothing and still removes the copy attribute.
    EXPECT_EQ(child(screen, "No")->getAttributeCount(), 0);
    EXPECT_NE(manager().findEntry("base.xml"), nullptr);
}

TEST_F(XmlDocument, CopyWithoutAResourceManagerReadsTheOtherFileDirectly) {
    writeData("base.xml", "<B><Tpl v='1'/></B>");
    writeData("user.xml", "<U><X copy='base.xml|Tpl'/></U>");
    fileSystem();
    // No manager exists here, yet the copy from base.xml still resolves through the file system.
    cXmlDocument doc("user.xml");
    EXPECT_EQ(child(&doc, "X")->getAttribute(L"v"), L"1");
}

// A "copy" that cannot be followed is the document's own fault, as malformed text is: parsing
// fails, and a user file makes way for the file it shadowed, kept aside and logged by name.
TEST_F(XmlDocument, AUserFileWhoseCopyCannotBeFollowedMakesWayForTheFileItShadowed) {
    // With no file system, any copy naming a file fails, and the parse as a whole fails.
    EXPECT_FALSE(parses("<R><X copy='nosuch.xml|a'/></R>")) << "no file system";
    EXPECT_EQ(errorCallStack(), "\"copy\" of \"nosuch.xml|a\" failed (File \"nosuch.xml\" not found.) line 1 char 27");

    writeData("sys/settings.xml", "<main><sound volume='50'/></main>");
    // Creates the manager (and the file system before it) so getXml can be used.
    manager();
    // Each copy set aside goes beside the one before.
    const std::pair<const char*, const char*> copies[] = {
        {"nosuch.xml|a", ".bad"}, {"sys/settings.xml|a", ".bad.2"}, {"SYS/Settings.xml|sound", ".bad.3"}};
    for (const auto& [copy, kept] : copies) {
        SCOPED_TRACE(copy);
        const std::string user = std::string("<main copy='") + copy + "'><sound volume='8'/></main>";
        writeUser("sys/settings.xml", user);
        const size_t logged = std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log").size() : 0;
        // The user file is written anew each round, and each round loads it through the manager.
        const cDocumentHold settings(manager().getXml("sys/settings.xml"));
        EXPECT_EQ(child(settings.get(), "sound")->getAttribute(L"volume"), L"50");
        EXPECT_FALSE(fileSystem().isUserFile("sys/settings.xml"));
        EXPECT_EQ(readUser(std::string("sys/settings.xml") + kept), user);
        const std::string log = TestSupport::readFileBytes("error.log").substr(logged);
        EXPECT_NE(log.find("The file \"" + readUserPath("sys/settings.xml") +
                           "\" of the user folder cannot be used and is set aside as \"" +
                           readUserPath(std::string("sys/settings.xml") + kept) +
                           "\"; the file it shadowed is read instead: \"copy\" of \"" + copy + "\" failed ("),
                  std::string::npos)
            << log;
        // Drops the cached document, so the next round's getXml reads the newly written user file.
        manager().forgetResource("sys/settings.xml");
    }
}

TEST_F(XmlDocument, CopyFailuresOfTheOtherFileComeThrough) {
    writeData("a.xml", "<A><X copy='b.xml|Y'/></A>");
    writeData("b.xml", "<B><Y copy='a.xml|X'/></B>");
    writeData("self.xml", "<S><Y/><X copy='self.xml|Y'/></S>");
    writeData("lost.xml", "<L><X copy='nowhere.xml|Y'/></L>");
    writeData("broken.xml", "<L><X copy='bad.xml|Y'/></L>");
    writeData("bad.xml", "<B>");
    manager();
    // The copying document fails as a malformed one does, naming itself and what stopped it.
    EXPECT_EQ(loadError("a.xml"),
              "\"copy\" of \"b.xml|Y\" failed (\"copy\" of \"a.xml|X\" failed (XML \"copy\" loop: "
              "a.xml -> b.xml -> a.xml) line 1 char 22 filename: b.xml) line 1 char 22 filename: a.xml");
    EXPECT_EQ(loadError("self.xml"),
              "\"copy\" of \"self.xml|Y\" failed (XML \"copy\" loop: self.xml -> self.xml) line 1 "
              "char 29 filename: self.xml");
    EXPECT_EQ(
        loadError("lost.xml"),
        "\"copy\" of \"nowhere.xml|Y\" failed (File \"nowhere.xml\" not found.) line 1 char 28 filename: lost.xml");
    EXPECT_EQ(loadError("broken.xml"), "\"copy\" of \"bad.xml|Y\" failed (no element found line 1 char 3 filename: "
                                       "bad.xml) line 1 char 24 filename: broken.xml");
    // Nothing half-loaded stays cached.
    EXPECT_EQ(manager().findEntry("a.xml"), nullptr);
    EXPECT_EQ(manager().findEntry("b.xml"), nullptr);
}

TEST_F(XmlDocument, EscapedTextWrittenAsUtf16ReadsBackAsWritten) {
    // Holds quotes, markup characters, tab, newline, CR LF, a surrogate pair and a literal
    // "&amp;", which must come back as five characters and not as an ampersand.
    const std::wstring tricky =
        std::wstring(L"a\"b<c>&d'e\tf\ng\r\nh ") + wchar_t(0x0416) + wchar_t(0xD83D) + wchar_t(0xDE00) + L"&amp;";
    fileSystem();
    writeUtf16File("sys/settings.xml",
                   L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><s v=\"" + escapeXml(tricky) + L"\" /></main>");
    cXmlDocument settings("sys/settings.xml");
    // XML parsers normalise raw tabs, newlines and CR LF in attribute values, so this equality
    // holds only if escapeXml writes them as character references.
    EXPECT_EQ(child(&settings, "s")->getAttribute(L"v"), tricky);

    // The strings dump: element text, UTF-16 without the byte-order unit.
    std::wstring dump = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings><s>\n<text>" + escapeXml(tricky) +
                        L"</text>\n</s></Strings>";
    std::string bytes;
    // Low byte first with no FF FE unit, the second UTF-16 case the reader must recognise.
    for (wchar_t unit : dump) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    writeUser("strdubp.xml", bytes);
    cXmlDocument strings("strdubp.xml");
    EXPECT_EQ(child(&strings, "s/text")->asWString(), tricky);

    // Units that XML cannot hold become U+FFFD instead of making the file unreadable.
    std::wstring unwritable = {L'a', 0x01, 0xD800, L'b', 0xDC00, 0xFFFF};
    writeUtf16File("bad.xml", L"<r v=\"" + escapeXml(unwritable) + L"\"/>");
    cXmlDocument kept("bad.xml");
    EXPECT_EQ(kept.getAttribute(L"v"), (std::wstring{L'a', 0xFFFD, 0xFFFD, L'b', 0xFFFD, 0xFFFD}));
}
