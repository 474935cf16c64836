/*
 * Reads and writes a packed image: a 24-byte header (signature, then width, height, rows per band
 * and band count as little-endian 32-bit words), then a table of one 32-bit compressed size per
 * band, then each band's LZ4 block in order. The constructor checks the header and the size table
 * against the buffer and records each band's offset and size. It keeps only a pointer to the
 * caller's bytes, so those bytes must outlive the object. decodeBand decompresses one band into
 * memory the caller gives it, and decode fills a whole image band by band. encode builds the same
 * layout from pixels.
 */
#include "engine/media/PixelPack.h"

#include "engine/core/ByteOrder.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Engine {

namespace {

// One byte longer than SIGNATURE_SIZE for the literal's terminator; only the first SIGNATURE_SIZE
// bytes are compared or written.
const char SIGNATURE[cPixelPack::SIGNATURE_SIZE + 1] = "\x8BMPX\r\n\x1A\n";

// Indexes rather than appends, so the vector must already reach at + 4.
void putUint32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

} // namespace

bool cPixelPack::isPixelPack(const uint8_t* bytes, size_t size) {
    // A null or too-short buffer is simply not a pack, without throwing.
    return bytes && size >= SIGNATURE_SIZE && std::memcmp(bytes, SIGNATURE, SIGNATURE_SIZE) == 0;
}

cPixelPack::cPixelPack(const uint8_t* bytes, size_t size) : m_bytes(bytes) {
    if (!isPixelPack(bytes, size) || size < HEADER_SIZE)
        throw cImageError("Pixel pack header is truncated");
    // The four header words follow the 8-byte signature at offsets 8, 12, 16 and 20.
    const uint32_t width = readUint32LE(bytes + 8), height = readUint32LE(bytes + 12);
    const uint32_t bandRows = readUint32LE(bytes + 16), bands = readUint32LE(bytes + 20);
    if (width == 0 || height == 0)
        throw cImageError("Pixel pack image has no pixels");
    // The product is taken in size_t rather than in 32-bit unsigned arithmetic.
    if (width > uint32_t(cImageDecoder::MAX_SIDE) || height > uint32_t(cImageDecoder::MAX_SIDE) ||
        size_t(width) * height > cImageDecoder::MAX_PIXELS)
        throw cImageError("Pixel pack image is too large (" + std::to_string(width) + "x" + std::to_string(height) +
                          ")");
    // The count must be the rounded-up quotient: height 100 with 32 rows per band needs (100 + 31)
    // / 32 = 4 bands. bandRows is tested for 0 first, so the division never divides by zero.
    if (bandRows == 0 || bands != (height + bandRows - 1) / bandRows)
        throw cImageError("Pixel pack bands do not cover the image");
    m_width = int(width);
    m_height = int(height);
    m_bandRows = int(bandRows);
    // The first band starts after the header and the size table: with 4 bands, 24 + 16 = 40.
    size_t offset = HEADER_SIZE + size_t(bands) * 4;
    if (offset > size)
        throw cImageError("Pixel pack data is truncated");
    for (uint32_t band = 0; band < bands; ++band) {
        const size_t bandSize = readUint32LE(bytes + HEADER_SIZE + size_t(band) * 4);
        // Comparing against the bytes left instead of testing offset + bandSize > size cannot
        // overflow, and offset never passes size here.
        if (bandSize > size - offset)
            throw cImageError("Pixel pack data is truncated");
        m_offsets.push_back(offset);
        m_sizes.push_back(bandSize);
        offset += bandSize;
    }
}

int cPixelPack::getRowsOf(int band) const {
    // Only the last band can be short: height 100 and 32 rows per band give band 3 min(32, 100 -
    // 96) = 4 rows.
    return std::min(m_bandRows, m_height - band * m_bandRows);
}

void cPixelPack::decodeBand(int band, uint32_t* pixels) const {
    // Output capacity in bytes; LZ4_decompress_safe writes no more than this and returns a
    // negative count on malformed input.
    const int expected = getRowsOf(band) * m_width * 4;
    const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(m_bytes + m_offsets[size_t(band)]),
                                            reinterpret_cast<char*>(pixels), int(m_sizes[size_t(band)]), expected);
    // A band that decodes to fewer bytes than its rows need is rejected as well as a failing one.
    if (decoded != expected)
        throw cImageError("Pixel pack data is corrupt in band " + std::to_string(band));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // Bands hold each word low byte first, so on big-endian hosts every word is swapped to read as
    // the value written.
    for (int i = 0; i < expected / 4; ++i)
        pixels[i] = __builtin_bswap32(pixels[i]);
#endif
}

void cPixelPack::decode(cImage& image) const {
    cImageDecoder::allocate(image, m_width, m_height, "Pixel pack");
    for (int band = 0; band < getBandCount(); ++band)
        decodeBand(band, &image.pixels[size_t(getFirstRowOf(band)) * size_t(m_width)]);
}

std::vector<uint8_t> cPixelPack::encode(const uint32_t* pixels, int width, int height, int bandRows) {
    const int bands = (height + bandRows - 1) / bandRows;
    // The header and the zeroed size table come first; each band's size is filled into the table
    // as it is compressed, and its data is appended after.
    std::vector<uint8_t> out(HEADER_SIZE + size_t(bands) * 4);
    std::memcpy(out.data(), SIGNATURE, SIGNATURE_SIZE);
    putUint32(out, 8, uint32_t(width));
    putUint32(out, 12, uint32_t(height));
    putUint32(out, 16, uint32_t(bandRows));
    putUint32(out, 20, uint32_t(bands));
    // Words as little-endian bytes, whatever the machine's order.
    std::vector<uint8_t> raw(size_t(bandRows) * size_t(width) * 4);
    // LZ4_compressBound of a full band leaves room for any band's worst case.
    std::vector<char> packed(size_t(LZ4_compressBound(int(raw.size()))));
    for (int band = 0; band < bands; ++band) {
        const int rows = std::min(bandRows, height - band * bandRows);
        const size_t count = size_t(rows) * size_t(width);
        const uint32_t* from = pixels + size_t(band) * size_t(bandRows) * size_t(width);
        for (size_t i = 0; i < count; ++i)
            for (int b = 0; b < 4; ++b)
                raw[i * 4 + size_t(b)] = uint8_t(from[i] >> (8 * b));
        // Compresses at the highest HC level; the return value is the number of bytes written into
        // packed.
        const int size = LZ4_compress_HC(reinterpret_cast<const char*>(raw.data()), packed.data(), int(count * 4),
                                         int(packed.size()), LZ4HC_CLEVEL_MAX);
        putUint32(out, HEADER_SIZE + size_t(band) * 4, uint32_t(size));
        out.insert(out.end(), packed.begin(), packed.begin() + size);
    }
    return out;
}

} // namespace Engine
