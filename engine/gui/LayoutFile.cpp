/*
 * Reads layout documents through cDocumentHold, either straight into a widget's loadXML or walked
 * recursively to list the picture names its elements name.
 */
#include "engine/gui/LayoutFile.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/FileSystem.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Widget.h"

#include <algorithm>

namespace Engine {

void loadLayoutFile(cWidget& widget, const std::string& path) {
    const cDocumentHold layout(path);
    widget.loadXML(layout.get());
}

namespace {

void collectPictures(const IXmlNode* node, std::vector<std::string>& pictures) {
    // Both attributes are read on each element; names keep the order they first appear in, and a
    // repeated name is found by a linear search and skipped.
    for (const wchar_t* key : {L"Picture", L"Texture"}) {
        const std::wstring& value = node->getAttribute(key);
        if (value.empty())
            continue;
        std::string name = wideToNarrow(value);
        if (std::find(pictures.begin(), pictures.end(), name) == pictures.end())
            pictures.push_back(std::move(name));
    }
    for (int i = 0; i < node->getChildCount(); ++i) {
        IXmlNode* child = nullptr;
        // A child that cannot be fetched is skipped with its subtree.
        if (node->getNodeAt(i, child))
            collectPictures(child, pictures);
    }
}

} // namespace

std::vector<std::string> layoutPictures(const std::string& path) {
    std::vector<std::string> pictures;
    IFileSystem* files = getFileSystem();
    // A missing file, or no file system, gives an empty list instead of going on to load the
    // document.
    if (!files || !files->exists(path))
        return pictures;
    const cDocumentHold layout(path);
    collectPictures(layout.get(), pictures);
    return pictures;
}

} // namespace Engine
