/*
 * Tests textures loaded through the resource manager on a recording device. They check their
 * sizes, UV scale, half texel, texels and pool, and the factory's count of texture memory. They
 * cover power-of-two padding, banded filling from a pixel pack, several image formats, and the
 * memory count through unload, reload and purge. They also check error messages for bad files and
 * the mapping of atlas picture names onto their atlas image.
 */
#include "engine/media/Texture.h"

#include "engine/core/DirectXError.h"
#include "engine/media/ImageDecoder.h"
#include "engine/media/PixelPack.h"
#include "tests/media/ImageFiles.h"
#include "tests/media/MediaFixture.h"

#include <functional>

using namespace Engine;

namespace {

// Runs the action and returns the text it throws as a cStringA, std::string or const char*, or "no
// error" if it throws nothing. Other exception types propagate.
std::string thrownText(const std::function<void()>& action) {
    try {
        action();
    } catch (const cStringA& text) {
        return text;
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text;
    }
    return "no error";
}

} // namespace

class Texture : public MediaFixture {};

TEST_F(Texture, LoadsAnImageFileIntoATextureOfItsSize) {
    const TestImages::Pixels pixels = TestImages::pattern(13, 7);
    writeData("pics/tree.png", TestImages::png(13, 7, pixels));
    start();
    // Lookup ignores case, and the texture is named in lower case. A 13 by 7 image at 4 bytes a
    // texel counts 364 bytes, with half texel 0.5/13 by 0.5/7.
    cTexture* texture = m_manager->getTexture("Pics/Tree.PNG");
    EXPECT_EQ(texture->getKind(), RESOURCE_TEXTURE);
    EXPECT_EQ(texture->getName(), "pics/tree.png");
    EXPECT_EQ(texture->getSizeRef(), cIntPair(13, 7));
    EXPECT_EQ(texture->getImageSize(), cIntPair(13, 7));
    EXPECT_EQ(texture->getUvScale(), cVector2(1.0f, 1.0f));
    EXPECT_EQ(texture->getHalfTexel(), cVector2(0.5f / 13.0f, 0.5f / 7.0f));
    EXPECT_EQ(m_device.getTexels(texture->getDeviceTexture()), pixels);
    EXPECT_EQ(m_device.getTexturePool(texture->getDeviceTexture()), Platform::POOL_MANAGED);
    EXPECT_EQ(m_factory->getTextureMemory(), 13 * 7 * 4);
    EXPECT_EQ(m_manager->getTexture("pics/tree.png"), texture);
    // The second lookup returns the same texture and raises its count to 2.
    EXPECT_EQ(texture->getRefCount(), 2);
}

// An atlas page in a pixel pack fills its texture a band at a time as it decodes: the whole
// picture is never decoded beside its texture.
TEST_F(Texture, APixelPackFillsItsTextureABandAtATime) {
    const TestImages::Pixels pixels = TestImages::pattern(13, 150);
    const std::vector<uint8_t> pack = cPixelPack::encode(pixels.data(), 13, 150, 64);
    writeData("atlases/page.mpx", std::string(pack.begin(), pack.end()));
    start();
    // Clearing the calls leaves only this load's texture updates to count.
    m_device.clearCalls();
    cTexture* texture = m_manager->getTexture("atlases/page.mpx");
    EXPECT_EQ(texture->getImageSize(), cIntPair(13, 150));
    EXPECT_EQ(m_device.getTexels(texture->getDeviceTexture()), pixels);
    // Bands of 64, 64 and 22 rows.
    EXPECT_EQ(m_device.getCalls("updateTexture").size(), 3u);
}

TEST_F(Texture, ADeviceThatNeedsPowersOfTwoGetsALargerTextureAndTheScaleToMapIt) {
    // Without non-power-of-two support, 100 by 60 becomes 128 by 64. The UV scale is 100/128 =
    // 0.78125 and 60/64 = 0.9375, the half texel is 0.5/128 and 0.5/64, and memory is 128 × 64 × 4
    // = 32768.
    m_device.setNonPowerOfTwo(false);
    writeData("pics/wide.png", TestImages::png(100, 60, TestImages::pattern(100, 60)));
    start();
    cTexture* texture = m_manager->getTexture("pics/wide.png");
    EXPECT_EQ(texture->getSizeRef(), cIntPair(128, 64));
    EXPECT_EQ(texture->getImageSize(), cIntPair(100, 60));
    EXPECT_EQ(texture->getUvScale(), cVector2(0.78125f, 0.9375f));
    EXPECT_EQ(texture->getHalfTexel(), cVector2(0.00390625f, 0.0078125f));
    EXPECT_EQ(m_factory->getTextureMemory(), 32768);
    const std::vector<uint32_t> texels = m_device.getTexels(texture->getDeviceTexture());
    ASSERT_EQ(texels.size(), 128u * 64u);
    // Index 100 is the first texel past the image's width in row 0, and 60 × 128 is the first
    // texel of row 60, below the image.
    EXPECT_EQ(texels[100], 0u); // the margin stays transparent black
    EXPECT_EQ(texels[60 * 128], 0u);
    EXPECT_EQ(texels.back(), 0u);
}

TEST_F(Texture, EveryFormatLoadsAndTheMemoryCounterStaysExactThroughUnloadAndPurge) {
    const TestImages::Pixels pixels = TestImages::pattern(8, 4);
    writeData("a.png", TestImages::png(8, 4, pixels));
    writeData("a.jpg", TestImages::jpeg(8, 4, pixels));
    writeData("a.tga", TestImages::tga(8, 4, pixels, 32, true));
    writeData("a.bmp", TestImages::bmp(8, 4, pixels, 24));
    writeData("a.dds", TestImages::ddsArgb(8, 4, pixels));
    writeData("a.jng", TestImages::jng(8, 4, pixels, true));
    start();
    for (const char* name : {"a.png", "a.jpg", "a.tga", "a.bmp", "a.dds", "a.jng"})
        EXPECT_EQ(m_manager->getTexture(name)->getImageSize(), cIntPair(8, 4)) << name;
    EXPECT_EQ(m_device.getTextureCount(), 6u);
    // Each 8 by 4 image counts 128 bytes.
    EXPECT_EQ(m_factory->getTextureMemory(), 6 * 8 * 4 * 4);

    m_manager->unloadAll();
    EXPECT_EQ(m_device.getTextureCount(), 0u);
    EXPECT_EQ(m_factory->getTextureMemory(), 0);
    m_manager->loadAll();
    // After unloadAll, loadAll and reloadTextures bring back all six device textures and the same
    // memory count.
    m_manager->reloadTextures();
    EXPECT_EQ(m_device.getTextureCount(), 6u);
    EXPECT_EQ(m_factory->getTextureMemory(), 6 * 8 * 4 * 4);

    // Dropping a.png's reference lets purgeUnused remove its entry, device texture and 128 bytes.
    m_manager->findEntry("a.png")->decRef();
    m_manager->purgeUnused();
    EXPECT_EQ(m_manager->findEntry("a.png"), nullptr);
    EXPECT_EQ(m_device.getTextureCount(), 5u);
    EXPECT_EQ(m_factory->getTextureMemory(), 5 * 8 * 4 * 4);
}

TEST_F(Texture, BadFilesGiveAnErrorNamingTheFileAndRegisterNothing) {
    const std::string good = TestImages::png(8, 8, TestImages::pattern(8, 8));
    writeData("good.png", good);
    writeData("empty.png", "");
    writeData("cut.png", good.substr(0, good.size() / 2));
    std::string pvr(64, 'x');
    // 64 bytes with the marker "PVR!" at byte 44 are rejected as PowerVR, even though the file is
    // named .dds.
    pvr.replace(44, 4, "PVR!");
    writeData("phone.dds", pvr);
    start();
    m_manager->getTexture("good.png");

    // An empty file is an error, not the previous file's bytes decoded again.
    EXPECT_EQ(thrownText([&] { m_manager->getTexture("empty.png"); }),
              "Cannot load texture \"empty.png\": the file is empty.");
    // Only the start of the message is fixed: the file's name and "PNG". The rest comes from the
    // decoder.
    EXPECT_EQ(thrownText([&] { m_manager->getTexture("cut.png"); }).find("Cannot load texture \"cut.png\": PNG"), 0u);
    EXPECT_EQ(thrownText([&] { m_manager->getTexture("phone.dds"); }),
              "Cannot load texture \"phone.dds\": PowerVR textures are not supported");
    // Without an atlas list every picture of the atlases is missing: the message names the list.
    EXPECT_EQ(thrownText([&] { m_manager->getTexture("missing.png"); }),
              "File \"missing.png\" not found, and there is no atlas list \"atlases.xml\" in the data folder.");
    for (const char* name : {"empty.png", "cut.png", "phone.dds", "missing.png"})
        EXPECT_EQ(m_manager->findEntry(name), nullptr) << name;
    // Failed loads register nothing, so only good.png's texture and its 256 bytes remain.
    EXPECT_EQ(m_device.getTextureCount(), 1u);
    EXPECT_EQ(m_factory->getTextureMemory(), 8 * 8 * 4);
}

TEST_F(Texture, APictureOfAnAtlasGivesTheAtlasImageMarkedAsAtlas) {
    writeData("atlases.xml", "<Atlases><A><Path>Atlas/UI.png</Path><Map>atlas/ui_map.xml</Map></A></Atlases>");
    writeData("atlas/ui_map.xml", "<M><P><Name>buttons/ok.png</Name><Pos>2 3</Pos><Size>4 5</Size></P></M>");
    writeData("atlas/ui.png", TestImages::png(16, 16, TestImages::pattern(16, 16)));
    writeData("log.xml", "<ResourceLog><Tag Path='buttons/ok.png' Type='0'/></ResourceLog>");
    start();

    // A picture name, matched without regard to case, returns the texture of its atlas image,
    // named by the list's path in lower case.
    cTexture* picture = m_manager->getTexture("Buttons/OK.png");
    EXPECT_EQ(picture->getName(), "atlas/ui.png");
    EXPECT_TRUE(m_manager->isAtlasTexture(picture));
    EXPECT_FALSE(m_manager->isAtlasTexture(nullptr));
    const cAtlasFrame& frame = m_manager->getAtlasEntry("buttons/ok.png");
    EXPECT_EQ(frame.index, 0);
    EXPECT_EQ(frame.position, cVector2(2.0f, 3.0f));
    EXPECT_EQ(frame.size, cVector2(4.0f, 5.0f));
    cTexture* image = m_manager->getTexture("atlas/ui.png");
    EXPECT_EQ(image, picture);
    EXPECT_EQ(image->getRefCount(), 2);
    // A name missing from the maps gives index −1. Because an atlas list exists, the not-found
    // message does not mention one.
    EXPECT_EQ(m_manager->getAtlasEntry("buttons/none.png").index, -1);
    EXPECT_EQ(thrownText([&] { m_manager->getTexture("buttons/none.png"); }), "File \"buttons/none.png\" not found.");

    // A log entry of a picture name goes through the same mapping.
    m_manager->readResourceLog(m_manager->getXml("log.xml"), 0, 1);
    // Reading a log entry that names a picture leaves the image's count at 2 and registers no
    // entry under the picture name.
    EXPECT_EQ(image->getRefCount(), 2);
    EXPECT_EQ(m_manager->findEntry("buttons/ok.png"), nullptr);
}

TEST_F(Texture, WrappingADeviceTextureKeepsItUnnamed) {
    // Wrapping a bare handle gives a UV scale of 1 and a half texel of 0. The texture has no name,
    // so getName throws "Unknown resource.".
    cTexture wrapped(Platform::tTextureHandle(0));
    EXPECT_EQ(wrapped.getDeviceTexture(), 0u);
    EXPECT_EQ(wrapped.getUvScale(), cVector2(1.0f, 1.0f));
    EXPECT_EQ(wrapped.getHalfTexel(), cVector2(0.0f, 0.0f));
    EXPECT_EQ(thrownText([&] { wrapped.getName(); }), "Unknown resource.");
}
