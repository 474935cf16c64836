/*
 * Creates device objects through the render device and turns image bytes into textures. Buffer and
 * texture creation that finds no video memory in the default pool is tried once more in the
 * managed pool. Raw bytes take the pixel-pack path when their head says so, or are decoded whole
 * into an image. Both paths go through makeImageTexture, which sizes the texture and writes the
 * image's own size into info, and then fill it with pixels. Every call that needs the device goes
 * through device(), which throws when none was set.
 */
#include "engine/media/TextureFactory.h"

#include "engine/core/DirectXError.h"
#include "engine/core/String.h"
#include "engine/media/ImageDecoder.h"
#include "engine/media/MediaResources.h"
#include "engine/media/PixelPack.h"
#include "engine/media/Texture.h"

#include <vector>

namespace Engine {

namespace {

// Smallest power of two not below n, capped at 1 << 30 so the shift never overflows int: 0 or 1
// gives 1, 300 gives 512, 512 stays 512.
int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

} // namespace

cTextureFactory* getTextureFactory() {
    return cTextureFactory::getInstance();
}

cTextureFactory::cTextureFactory(Platform::IRenderDevice* device) : m_device(device) {
    // Created after the resource manager in every run: the media kinds become known to it here.
    registerMediaResources();
}

cTextureFactory::~cTextureFactory() {
    // Pictures decoded ahead belong to the services that go with the device.
    endTexturePrefetch();
}

// Throws a string literal when no device has been set yet, so each create call fails at once
// rather than dereferencing null.
Platform::IRenderDevice& cTextureFactory::device() const {
    if (!m_device)
        throw "No render device.";
    return *m_device;
}

Platform::tResult cTextureFactory::createIndexBuffer(uint32_t indexCount, Platform::tBufferHandle& out,
                                                     Platform::ePool pool) {
    // Two bytes per 16-bit index, computed in uint32_t.
    Platform::tResult result = device().createIndexBuffer(indexCount * 2, false, pool, out);
    // Only the out-of-video-memory result in the default pool is retried; any other failure, or
    // one in another pool, is returned as it is.
    if (result == Platform::RESULT_OUT_OF_VIDEO_MEMORY && pool == Platform::POOL_DEFAULT)
        result = device().createIndexBuffer(indexCount * 2, false, Platform::POOL_MANAGED, out);
    return result;
}

Platform::tResult cTextureFactory::createVertexBuffer(uint32_t vertexCount, uint32_t vertexSize, uint32_t vertexFormat,
                                                      Platform::tBufferHandle& out, Platform::ePool pool) {
    const uint32_t bytes = vertexCount * vertexSize;
    Platform::tResult result = device().createVertexBuffer(bytes, vertexFormat, false, pool, out);
    if (result == Platform::RESULT_OUT_OF_VIDEO_MEMORY && pool == Platform::POOL_DEFAULT)
        result = device().createVertexBuffer(bytes, vertexFormat, false, Platform::POOL_MANAGED, out);
    return result;
}

Platform::tResult cTextureFactory::createVertexShader(const uint8_t* bytes, size_t count,
                                                      Platform::tShaderHandle& out) {
    return device().createVertexShader(bytes, count, out);
}

void cTextureFactory::deleteVertexShader(Platform::tShaderHandle shader) {
    // A missing device or a zero handle is ignored, so callers may delete without checking.
    if (m_device && shader)
        m_device->destroyVertexShader(shader);
}

Platform::tResult cTextureFactory::makeTexture(int width, int height, Platform::ePool pool,
                                               Platform::tTextureHandle& out) {
    Platform::tResult result = device().createTexture(width, height, pool, out);
    if (result == Platform::RESULT_OUT_OF_VIDEO_MEMORY && pool == Platform::POOL_DEFAULT)
        result = device().createTexture(width, height, Platform::POOL_MANAGED, out);
    return result;
}

void cTextureFactory::createTexture(const uint8_t* bytes, size_t count, Platform::tTextureHandle& out,
                                    Platform::ePool pool, cImageInfo* info, int width, int height) {
    // Cleared first, so that a throw leaves no stale handle in out.
    out = 0;
    if (!bytes) {
        // Width and height matter only on this blank-texture branch; the decoding paths take the
        // size from the image.
        if (!device().supportsNonPowerOfTwo()) {
            width = nextPowerOfTwo(width);
            height = nextPowerOfTwo(height);
        }
        const Platform::tResult result = makeTexture(width, height, pool, out);
        if (result != Platform::RESULT_OK)
            throwDirectXError(result, "CreateTexture(...)");
        return;
    }

    // A pixel pack is filled band by band; only other formats are decoded into a full image first.
    if (cPixelPack::isPixelPack(bytes, count)) {
        createTexture(cPixelPack(bytes, count), out, pool, info);
        return;
    }
    cImage image;
    cImageDecoder::decode(bytes, count, image);
    createTexture(image, out, pool, info);
}

void cTextureFactory::createTexture(const cImage& image, Platform::tTextureHandle& out, Platform::ePool pool,
                                    cImageInfo* info) {
    makeImageTexture(image.width, image.height, out, pool, info);
    // The pitch is the width times 4 bytes, one 32-bit pixel each.
    device().updateTexture(out, 0, 0, image.width, image.height, image.pixels.data(), image.width * 4);
}

void cTextureFactory::createTexture(const cPixelPack& pack, Platform::tTextureHandle& out, Platform::ePool pool,
                                    cImageInfo* info) {
    makeImageTexture(pack.getWidth(), pack.getHeight(), out, pool, info);
    try {
        // One band buffer is reused for every band; getRowsOf gives each band's real row count,
        // which may be fewer than getBandRows.
        std::vector<uint32_t> band(size_t(pack.getBandRows()) * size_t(pack.getWidth()));
        for (int i = 0; i < pack.getBandCount(); ++i) {
            pack.decodeBand(i, band.data());
            device().updateTexture(out, 0, pack.getFirstRowOf(i), pack.getWidth(), pack.getRowsOf(i), band.data(),
                                   pack.getWidth() * 4);
        }
    } catch (...) {
        // A texture filled only in part is released and out cleared before the error goes on, so
        // the caller never holds it.
        releaseTexture(out);
        out = 0;
        throw;
    }
}

void cTextureFactory::makeImageTexture(int width, int height, Platform::tTextureHandle& out, Platform::ePool pool,
                                       cImageInfo* info) {
    out = 0;
    // Info gets the image's size before the texture is made, even when making it throws.
    if (info) {
        info->width = uint32_t(width);
        info->height = uint32_t(height);
    }
    // The image's own size where the device takes it; otherwise the next powers of two.
    int textureWidth = width, textureHeight = height;
    if (!device().supportsNonPowerOfTwo()) {
        textureWidth = nextPowerOfTwo(width);
        textureHeight = nextPowerOfTwo(height);
    }
    Platform::tResult result = makeTexture(textureWidth, textureHeight, pool, out);
    // When the first size fails and was not powers of two already, it is tried once as powers of
    // two: a 300 x 200 image refused at its own size becomes 512 x 256. A size that is already
    // powers of two is not retried.
    if (result != Platform::RESULT_OK &&
        (textureWidth != nextPowerOfTwo(width) || textureHeight != nextPowerOfTwo(height)))
        result = makeTexture(nextPowerOfTwo(width), nextPowerOfTwo(height), pool, out);
    if (result != Platform::RESULT_OK)
        throwDirectXError(result, "D3DXCreateTextureFromFileInMemoryEx(...)");
}

void cTextureFactory::getTextureSize(Platform::tTextureHandle texture, int& width, int& height) const {
    width = height = 0;
    // A device that cannot tell the size reports 0 x 0, the same as no texture.
    if (m_device && texture && !m_device->getTextureSize(texture, width, height))
        width = height = 0;
}

void cTextureFactory::releaseTexture(Platform::tTextureHandle texture) {
    if (m_device && texture)
        m_device->destroyTexture(texture);
}

} // namespace Engine
