/*
 * Picks a decoder from the first bytes of an in-memory file and hands it the whole buffer. Each
 * decoder sizes its output through allocate, which enforces the side and pixel limits. Signatures
 * are tried in a fixed order and the first match wins. Anything unmatched is treated as TGA, so
 * decode checks that the TGA header is plausible before passing the bytes on, and refuses them
 * otherwise.
 */
#include "engine/media/ImageDecoder.h"

#include "engine/core/String.h"
#include "engine/media/BmpRleDecoder.h"
#include "engine/media/DdsDecoder.h"
#include "engine/media/JngDecoder.h"
#include "engine/media/JpegDecoder.h"
#include "engine/media/PixelPack.h"
#include "engine/media/PngDecoder.h"
#include "engine/media/StbDecoder.h"

#include <cstring>

namespace Engine {

namespace {

// Fails when the buffer is shorter than the signature, so memcmp never reads past size; this also
// covers a null buffer with size 0.
bool startsWith(const uint8_t* bytes, size_t size, const char* signature, size_t length) {
    return size >= length && std::memcmp(bytes, signature, length) == 0;
}

// TGA has no signature: its header must at least name a kind of image TGA has, with pixels of a
// depth it knows and a colour map where the kind needs one.
bool looksLikeTga(const uint8_t* bytes, size_t size) {
    // 18 bytes is the TGA header, and every offset read below lies inside it.
    if (size < 18)
        return false;
    // Byte 1 is the colour-map flag, byte 2 the image kind and byte 16 the pixel depth; width and
    // height each take two bytes, at 12 and 14.
    const uint8_t colourMap = bytes[1], kind = bytes[2], depth = bytes[16];
    // Kinds 1 and 9 need the colour-map flag to be exactly 1, and the other accepted kinds need it
    // to be 0. For example, kind 2 with flag 1 is rejected, as is a width of 0 in both bytes.
    const bool mapped = kind == 1 || kind == 9;
    const bool known = mapped || kind == 2 || kind == 3 || kind == 10 || kind == 11;
    const bool width = bytes[12] || bytes[13], height = bytes[14] || bytes[15];
    return known && colourMap == (mapped ? 1 : 0) && width && height &&
           (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32);
}

} // namespace

bool cImageDecoder::isPvr(const uint8_t* bytes, size_t size) {
    // Needs more than 48 bytes so that offsets 44 to 47 exist; a null buffer is refused before any
    // read.
    return bytes && size > 48 && std::memcmp(bytes + 44, "PVR!", 4) == 0;
}

// Pixel packs and PVR are tested before JPEG, DDS and BMP, so those two are recognised even if
// their leading bytes happen to match a later signature.
eImageFormat cImageDecoder::detectFormat(const uint8_t* bytes, size_t size) {
    if (startsWith(bytes, size, "\x89PNG", 4))
        return IMAGE_PNG;
    if (startsWith(bytes, size, "\x8BJNG", 4))
        return IMAGE_JNG;
    if (cPixelPack::isPixelPack(bytes, size))
        return IMAGE_PIXEL_PACK;
    if (isPvr(bytes, size))
        return IMAGE_PVR;
    if (startsWith(bytes, size, "\xFF\xD8\xFF", 3))
        return IMAGE_JPEG;
    if (startsWith(bytes, size, "DDS ", 4))
        return IMAGE_DDS;
    if (startsWith(bytes, size, "BM", 2))
        return IMAGE_BMP;
    return IMAGE_TGA;
}

// The sides arrive as long, so a negative value read from a header is caught here. The product is
// taken in size_t: 16384x16384 passes MAX_SIDE but is 2^28 pixels and is refused, while 8192x8192
// is exactly 2^26 and is accepted. The pixels start as zero.
void cImageDecoder::allocate(cImage& image, long width, long height, const char* format) {
    if (width <= 0 || height <= 0)
        throw cImageError(std::string(format) + " image has no pixels");
    if (width > MAX_SIDE || height > MAX_SIDE || size_t(width) * size_t(height) > MAX_PIXELS)
        throw cImageError(std::string(format) + " image is too large (" + std::to_string(width) + "x" +
                          std::to_string(height) + ")");
    image.width = int(width);
    image.height = int(height);
    image.pixels.assign(size_t(width) * size_t(height), 0u);
}

void cImageDecoder::decode(const uint8_t* bytes, size_t size, cImage& image) {
    // Reset first, so a refusal of empty input leaves no picture from an earlier call.
    image = cImage();
    if (!bytes || size == 0)
        throw cImageError("Image file is empty");
    switch (detectFormat(bytes, size)) {
    case IMAGE_PNG:
        cPngDecoder::decode(bytes, size, image);
        break;
    case IMAGE_JNG:
        cJngDecoder::decode(bytes, size, image);
        break;
    case IMAGE_PIXEL_PACK:
        cPixelPack(bytes, size).decode(image);
        break;
    case IMAGE_PVR:
        // PVR is recognised only so that it can be refused with its own message instead of falling
        // through to TGA.
        throw cImageError("PowerVR textures are not supported");
    case IMAGE_JPEG:
        cJpegDecoder::decode(bytes, size, image);
        break;
    case IMAGE_DDS:
        cDdsDecoder::decode(bytes, size, image);
        break;
    case IMAGE_BMP:
        // RLE-compressed bitmaps go to the dedicated decoder; every other BMP goes to stb.
        if (cBmpRleDecoder::isRle(bytes, size))
            cBmpRleDecoder::decode(bytes, size, image);
        else
            cStbDecoder::decode(bytes, size, image);
        break;
    case IMAGE_TGA:
        // Garbage written over a picture lands here: it is no TGA, and no picture of any kind.
        if (!looksLikeTga(bytes, size))
            throw cImageError("Picture of no known kind: not PNG, JNG, JPEG, BMP, DDS or TGA");
        cStbDecoder::decode(bytes, size, image);
        break;
    }
}

} // namespace Engine
