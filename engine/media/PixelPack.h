#pragma once

// Pixel packs (".mpx", docs/pixel-pack-format.md): the atlas pages as their 32-bit pixels in
// bands of rows, each band LZ4-compressed on its own, so that a page decodes at memory speed
// and a texture can be filled band by band without the whole picture in memory at once.

#include "engine/media/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class cPixelPack {
public:
    static constexpr size_t SIGNATURE_SIZE = 8;
    static constexpr size_t HEADER_SIZE = 24;

    static bool isPixelPack(const uint8_t* bytes, size_t size);

    // Reads the header and the table of bands of bytes that stay the caller's. Throws cImageError
    // when the header is short, the sizes are out of the decoder's limits or the bands do not
    // fit the file.
    cPixelPack(const uint8_t* bytes, size_t size);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getBandCount() const { return int(m_offsets.size()); }
    // Rows of every band but perhaps the last, which holds what is left.
    int getBandRows() const { return m_bandRows; }
    int getRowsOf(int band) const;
    int getFirstRowOf(int band) const { return band * m_bandRows; }
    // Decodes a band into getRowsOf(band) x width words 0xAARRGGBB; throws cImageError when its
    // bytes do not decode to exactly that.
    void decodeBand(int band, uint32_t* pixels) const;
    // The whole picture.
    void decode(cImage& image) const;

    // Writes a pack of width x height words, bands of bandRows rows (the tools' side).
    static std::vector<uint8_t> encode(const uint32_t* pixels, int width, int height, int bandRows);

private:
    const uint8_t* m_bytes = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bandRows = 0;
    std::vector<size_t> m_offsets;
    std::vector<size_t> m_sizes;
};

} // namespace Engine
