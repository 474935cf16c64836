// atlaspack: packs every PNG under SOURCE_DIR into atlas pages under DATA_DIR/Atlases and
// writes DATA_DIR/atlases.xml with one map file per page, in the form the resource manager
// reads. A picture's name is its path under SOURCE_DIR (e.g. "Meadow/Images/Pieces/piece1.png");
// the first two folders of the name pick the page set ("Meadow/Images" -> "meadow_images_N"),
// so a screen's pictures share few textures. The game ships the 1x set only; should a source
// hold artgen's 2x set ("Images2x"), it gets pages of its own, twice as wide.
// Pages are pixel packs (".mpx", docs/pixel-pack-format.md), which the game decodes at memory
// speed as it fills their textures; the pictures themselves stay PNG.
// Usage: atlaspack SOURCE_DIR DATA_DIR [PAGE_SIDE]

#include "AtlasPacker.h"
#include "engine/media/PixelPack.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Rows of a page's band: 64 rows of a 2048-wide page are half a megabyte of pixels.
constexpr int BAND_ROWS = 64;

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

cairo_surface_t* readPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read " + path);
    return s;
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The page as a pixel pack of straight-alpha words, unpremultiplied as cairo's PNG writer does.
void writePixelPack(cairo_surface_t* sheet, const fs::path& path) {
    cairo_surface_flush(sheet);
    const int width = cairo_image_surface_get_width(sheet), height = cairo_image_surface_get_height(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel =
                *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4);
            const uint32_t alpha = pixel >> 24;
            uint32_t word = 0;
            if (alpha != 0) {
                const auto straight = [alpha](uint32_t c) { return (c * 255 + alpha / 2) / alpha; };
                word = alpha << 24 | straight((pixel >> 16) & 0xFF) << 16 | straight((pixel >> 8) & 0xFF) << 8 |
                       straight(pixel & 0xFF);
            }
            pixels[size_t(y) * size_t(width) + size_t(x)] = word;
        }
    const std::vector<uint8_t> bytes = Engine::cPixelPack::encode(pixels.data(), width, height, BAND_ROWS);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR DATA_DIR [PAGE_SIDE]\n", argv[0]);
        return 2;
    }
    try {
        const fs::path source = argv[1], data = argv[2];
        const int side = argc > 3 ? std::atoi(argv[3]) : 2048;
        std::map<std::string, std::vector<PackedPicture>> groups;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".png")
                continue;
            const std::string name = fs::relative(entry.path(), source).generic_string();
            cairo_surface_t* s = readPng(entry.path().string());
            PackedPicture picture;
            picture.name = name;
            picture.width = cairo_image_surface_get_width(s);
            picture.height = cairo_image_surface_get_height(s);
            cairo_surface_destroy(s);
            const size_t first = name.find('/');
            const size_t second = first == std::string::npos ? first : name.find('/', first + 1);
            groups[name.substr(0, second)].push_back(picture);
        }
        fs::create_directories(data / "Atlases");
        std::string atlases = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Atlases>\n";
        for (auto& [group, pictures] : groups) {
            std::sort(pictures.begin(), pictures.end(),
                      [](const PackedPicture& a, const PackedPicture& b) { return a.name < b.name; });
            const bool doubled = group.size() > 2 && group.compare(group.size() - 2, 2, "2x") == 0;
            const int pageSide = doubled ? 2 * side : side;
            AtlasPacker packer(pageSide, pageSide, 2);
            packer.pack(pictures);
            std::sort(pictures.begin(), pictures.end(),
                      [](const PackedPicture& a, const PackedPicture& b) { return a.name < b.name; });
            for (int page = 0; page < packer.pageCount(); ++page) {
                std::string stem = "Atlases/" + lowerCase(group) + "_" + std::to_string(page);
                std::replace(stem.begin() + 8, stem.end(), '/', '_');
                cairo_surface_t* sheet =
                    cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageSide, packer.usedHeight(page));
                cairo_t* cr = cairo_create(sheet);
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                std::string map = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Atlas>\n";
                for (const PackedPicture& p : pictures) {
                    if (p.page != page)
                        continue;
                    cairo_surface_t* s = readPng((source / p.name).string());
                    cairo_set_source_surface(cr, s, p.x, p.y);
                    cairo_rectangle(cr, p.x, p.y, p.width, p.height);
                    cairo_fill(cr);
                    cairo_surface_destroy(s);
                    map += "  <Picture><Name>" + p.name + "</Name><Pos>" + std::to_string(p.x) + " " +
                           std::to_string(p.y) + "</Pos><Size>" + std::to_string(p.width) + " " +
                           std::to_string(p.height) + "</Size></Picture>\n";
                }
                map += "</Atlas>\n";
                cairo_destroy(cr);
                writePixelPack(sheet, data / (stem + ".mpx"));
                cairo_surface_destroy(sheet);
                writeText(data / (stem + ".xml"), map);
                atlases += "  <Atlas><Path>" + stem + ".mpx</Path><Map>" + stem + ".xml</Map></Atlas>\n";
                std::printf("%s.mpx: %dx%d\n", stem.c_str(), pageSide, packer.usedHeight(page));
            }
        }
        atlases += "</Atlases>\n";
        writeText(data / "atlases.xml", atlases);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlaspack: %s\n", e.what());
        return 1;
    }
    return 0;
}
