// The OpenGL render device on the headless EGL context: what reaches the back buffer.

#include "engine/platform/RenderDevice.h"
#include "tests/support/PixelTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Platform;

namespace {

// Drawn with the format FVF_XYZ | FVF_DIFFUSE | FVF_TEX1: a position, a colour packed as
// 0xAARRGGBB (0xFFFF0000 reads back as red 0xFF0000), then one texture coordinate pair. makeQuad
// uses sizeof(Vertex) as the stride.
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Position and normal only, for FVF_XYZ | FVF_NORMAL; with no vertex colour, the lighting alone
// decides what the quad shows.
struct NormalVertex {
    float x, y, z;
    float nx, ny, nz;
};

// Projection of back-buffer pixels with y downwards, as the graphics device sets it.
cDeviceMatrix pixelProjection(int width, int height) {
    // Maps x 0..width to -1..1 and y 0..height to 1..-1. With width 32, x 16 gives 16 * 2/32 - 1 =
    // 0, and y 0 gives 1, the top. Depth becomes z / 16000 + 0.5, so the z of 0 these quads use
    // lands at 0.5. Entries not set here keep the matrix's default.
    cDeviceMatrix m;
    m.m[0] = 2.0f / float(width);
    m.m[5] = -2.0f / float(height);
    m.m[10] = 1.0f / 16000.0f;
    m.m[12] = -1.0f;
    m.m[13] = 1.0f;
    m.m[14] = 0.5f;
    return m;
}

// Vertex and index buffers holding one quad.
template <class V>
void makeQuad(IRenderDevice& device, const V (&corners)[4], uint32_t format, tBufferHandle& vb, tBufferHandle& ib) {
    // corners is a reference to an array, so sizeof(corners) is all four vertices. A failed ASSERT
    // returns from this helper only, and the calling test carries on.
    ASSERT_EQ(RESULT_OK, device.createVertexBuffer(sizeof(corners), format, true, POOL_DEFAULT, vb));
    // 12 bytes hold six 16-bit indices.
    ASSERT_EQ(RESULT_OK, device.createIndexBuffer(12, true, POOL_DEFAULT, ib));
    std::memcpy(device.lockBuffer(vb, true), corners, sizeof(corners));
    device.unlockBuffer(vb);
    // The corners come as top-left, top-right, bottom-left, bottom-right, so triangles 0-2-1 and
    // 1-2-3 split the quad along the top-right to bottom-left diagonal.
    const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
    std::memcpy(device.lockBuffer(ib, true), indices, sizeof(indices));
    device.unlockBuffer(ib);
    // Stream, indices and format stay bound after return. The tests then draw with
    // drawIndexedTriangles(0, 0, 4, 0, 2): four vertices, two triangles.
    device.setStreamSource(vb, sizeof(V));
    device.setIndices(ib);
    device.setVertexFormat(format);
}

// With lighting off, the vertex colour goes through unchanged. With no culling, the winding of
// makeQuad's triangles does not matter. With no depth test, each quad at z 0 is drawn whatever
// came before.
void setSpriteState(IRenderDevice& device, int width, int height) {
    device.setRenderState(RS_LIGHTING, 0);
    device.setRenderState(RS_CULL_MODE, CULL_NONE);
    device.setRenderState(RS_Z_ENABLE, 0);
    device.setTransform(TRANSFORM_PROJECTION, pixelProjection(width, height));
}

} // namespace

TEST(GlRenderDevice, ClearFillsTheBackBufferAndReadBackChecksItsRectangle) {
    MEADOW_PIXEL_DEVICE(device, 64, 32);
    // A clear with 0xFF336699 reads back as 0x336699, since pixelNear is given colours without
    // alpha. Opposite corners are probed, so the whole 64 x 32 target was filled.
    device->clear(CLEAR_TARGET | CLEAR_Z_BUFFER | CLEAR_STENCIL, 0xFF336699u, 0, 0);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 0, 0, 0x336699));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 63, 31, 0x336699));
    std::vector<uint32_t> pixels;
    // A rectangle past the right edge (x 60 plus width 5 ends at 65, beyond 64) is refused rather
    // than clipped, and so is one starting at x -1.
    EXPECT_FALSE(device->readBackBuffer(60, 0, 5, 1, pixels));
    EXPECT_FALSE(device->readBackBuffer(-1, 0, 1, 1, pixels));
}

TEST(GlRenderDevice, QuadCoversExactlyItsPixelsWithTheHalfPixelShift) {
    MEADOW_PIXEL_DEVICE(device, 32, 32);
    setSpriteState(*device, 32, 32);
    // Corners shifted by -0.5 as the graphics device writes them in a window.
    const Vertex corners[4] = {{3.5f, 7.5f, 0, 0xFFFF0000u, 0, 0},
                               {13.5f, 7.5f, 0, 0xFFFF0000u, 1, 0},
                               {3.5f, 17.5f, 0, 0xFFFF0000u, 0, 1},
                               {13.5f, 17.5f, 0, 0xFFFF0000u, 1, 1}};
    tBufferHandle vb = 0, ib = 0;
    makeQuad(*device, corners, FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, vb, ib);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    // The expected red covers columns 4 to 13 and rows 8 to 17, ten by ten. With pixel centres at
    // whole coordinates, x 3.5 to 13.5 passes centres 4 to 13 and no edge touches a centre. The
    // four black probes are the pixels just outside each edge.
    device->drawIndexedTriangles(0, 0, 4, 0, 2);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 4, 8, 0xFF0000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 13, 17, 0xFF0000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 3, 8, 0x000000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 14, 17, 0x000000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 4, 7, 0x000000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 4, 18, 0x000000));
}

TEST(GlRenderDevice, EdgesOnPixelCentresKeepTheTopAndLeftPixelsOnly) {
    MEADOW_PIXEL_DEVICE(device, 32, 32);
    setSpriteState(*device, 32, 32);
    // Unshifted corners, as the scaled full-screen picture and its bars write them.
    const Vertex corners[4] = {{4, 8, 0, 0xFFFF0000u, 0, 0},
                               {14, 8, 0, 0xFFFF0000u, 1, 0},
                               {4, 18, 0, 0xFFFF0000u, 0, 1},
                               {14, 18, 0, 0xFFFF0000u, 1, 1}};
    tBufferHandle vb = 0, ib = 0;
    makeQuad(*device, corners, FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, vb, ib);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    device->drawIndexedTriangles(0, 0, 4, 0, 2);
    // Here the edges lie on the centres of columns 4 and 14 and rows 8 and 18. The left and top
    // edges keep column 4 and row 8, while the right and bottom edges drop column 14 and row 18.
    // The covered block is therefore the same ten by ten as with the shifted corners.
    EXPECT_TRUE(TestSupport::pixelNear(*device, 4, 8, 0xFF0000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 13, 17, 0xFF0000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 3, 8, 0x000000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 4, 7, 0x000000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 14, 17, 0x000000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 13, 18, 0x000000));
}

TEST(GlRenderDevice, AmbientLightReachesTheMaterialInItsOwnChannels) {
    MEADOW_PIXEL_DEVICE(device, 16, 16);
    setSpriteState(*device, 16, 16);
    device->setRenderState(RS_LIGHTING, 1);
    // The scene ambient 0xFFFF8000 times the material's all-ones ambient gives 0xFF8000, each
    // channel kept separate. The zero diffuse keeps any other term out of this first draw.
    device->setRenderState(RS_AMBIENT, 0xFFFF8000u);
    cMaterial material;
    material.ambient = {1, 1, 1, 1};
    material.diffuse = {0, 0, 0, 1};
    device->setMaterial(material);
    // Corners from -0.5 to 15.5 cover every pixel of the 16 x 16 target, and the normals point
    // along -z.
    const NormalVertex corners[4] = {{-0.5f, -0.5f, 0, 0, 0, -1},
                                     {15.5f, -0.5f, 0, 0, 0, -1},
                                     {-0.5f, 15.5f, 0, 0, 0, -1},
                                     {15.5f, 15.5f, 0, 0, 0, -1}};
    tBufferHandle vb = 0, ib = 0;
    makeQuad(*device, corners, FVF_XYZ | FVF_NORMAL, vb, ib);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    device->drawIndexedTriangles(0, 0, 4, 0, 2);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 8, 8, 0xFF8000));

    // A directional light adds its diffuse colour on faces that look at it.
    cLight light;
    light.type = LIGHT_DIRECTIONAL;
    light.diffuse = {0, 0, 1, 1};
    // The light travels along +z onto normals along -z, so the facing term is full. Its blue
    // 0x0000FF adds to the ambient 0xFF8000, giving 0xFF80FF. The quad covers the whole target
    // again, so this draw needs no clear first.
    light.direction[2] = 1;
    material.diffuse = {1, 1, 1, 1};
    device->setMaterial(material);
    device->setLight(0, light);
    device->enableLight(0, true);
    device->drawIndexedTriangles(0, 0, 4, 0, 2);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 8, 8, 0xFF80FF));
}

TEST(GlRenderDevice, LostDeviceRefusesPresentAndResetsOnlyWhenAllowed) {
    MEADOW_PIXEL_DEVICE(device, 16, 16);
    // Set before the loss so that the check after the reset can show the states went back to their
    // defaults.
    device->setRenderState(RS_ALPHA_BLEND_ENABLE, 1);
    EXPECT_EQ(RESULT_OK, device->present());
    // With false, the device stays lost: present and the cooperative level both report the loss,
    // and reset fails.
    device->simulateDeviceLoss(false, 1);
    EXPECT_EQ(RESULT_DEVICE_LOST, device->present());
    EXPECT_EQ(RESULT_DEVICE_LOST, device->testCooperativeLevel());
    cPresentParameters parameters;
    parameters.width = 40;
    parameters.height = 30;
    EXPECT_NE(RESULT_OK, device->reset(parameters));
    // With true, the device may be reset: the level changes to not-reset, one reset fails and the
    // next one succeeds.
    device->simulateDeviceLoss(true, 1);
    EXPECT_EQ(RESULT_DEVICE_NOT_RESET, device->testCooperativeLevel());
    EXPECT_NE(RESULT_OK, device->reset(parameters)); // the scripted failure
    EXPECT_EQ(RESULT_OK, device->reset(parameters));
    EXPECT_EQ(RESULT_OK, device->testCooperativeLevel());
    // The back buffer takes the 40 x 30 from the parameters. The clear reaching pixel (39, 29),
    // outside the old 16 x 16, shows the new size is in use.
    int width = 0, height = 0;
    device->getBackBufferSize(width, height);
    EXPECT_EQ(40, width);
    EXPECT_EQ(30, height);
    EXPECT_EQ(0u, device->getRenderState(RS_ALPHA_BLEND_ENABLE));
    device->clear(CLEAR_TARGET, 0xFF00FF00u, 0, 0);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 39, 29, 0x00FF00));
}

TEST(GlRenderDevice, RestoreStatePutsBackWhatSaveStateKept) {
    MEADOW_PIXEL_DEVICE(device, 16, 16);
    setSpriteState(*device, 16, 16);
    device->setRenderState(RS_ALPHA_BLEND_ENABLE, 1);
    device->setRenderState(RS_SRC_BLEND, BLEND_SRC_ALPHA);
    device->setRenderState(RS_DEST_BLEND, BLEND_INV_SRC_ALPHA);
    device->setSamplerState(SS_MAG_FILTER, FILTER_LINEAR);
    // saveState keeps the blend pair and the magnification filter set just above. The changes made
    // after it are what restoreState must undo.
    device->saveState();
    device->setRenderState(RS_SRC_BLEND, BLEND_ONE);
    device->setRenderState(RS_DEST_BLEND, BLEND_ONE);
    device->setSamplerState(SS_MAG_FILTER, FILTER_POINT);
    device->restoreState();
    EXPECT_EQ(uint32_t(BLEND_SRC_ALPHA), device->getRenderState(RS_SRC_BLEND));
    EXPECT_EQ(uint32_t(FILTER_LINEAR), device->getSamplerState(SS_MAG_FILTER));

    // Half-transparent white over black gives grey only with the restored blend.
    const Vertex corners[4] = {{-0.5f, -0.5f, 0, 0x80FFFFFFu, 0, 0},
                               {15.5f, -0.5f, 0, 0x80FFFFFFu, 1, 0},
                               {-0.5f, 15.5f, 0, 0x80FFFFFFu, 0, 1},
                               {15.5f, 15.5f, 0, 0x80FFFFFFu, 1, 1}};
    tBufferHandle vb = 0, ib = 0;
    makeQuad(*device, corners, FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, vb, ib);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    // The vertex alpha 0x80 is about one half, so source-alpha blending gives 0.5 * white + 0.5 *
    // black, about 0x80 in each channel. The ONE, ONE pair set after saving would give white
    // instead.
    device->drawIndexedTriangles(0, 0, 4, 0, 2);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 8, 8, 0x808080));
}

TEST(GlRenderDevice, VertexProgramsAreGlslAndBadOnesAreRefused) {
    MEADOW_PIXEL_DEVICE(device, 16, 16);
    // Text that is not GLSL is refused with RESULT_INVALID_CALL, and the handle stays 0. The size
    // passed leaves out the terminating zero, as it does for the source below.
    const char garbage[] = "vs.1.1 not glsl";
    tShaderHandle shader = 0;
    EXPECT_EQ(RESULT_INVALID_CALL,
              device->createVertexShader(reinterpret_cast<const uint8_t*>(garbage), sizeof(garbage) - 1, shader));
    EXPECT_EQ(0u, shader);
    // The program passes positions through untouched, so corners at plus and minus 1 are already
    // clip space and cover the whole target. Its colour comes from u_constants[4] alone, and the
    // vertex colour is ignored.
    const char source[] = "#version 330 core\n"
                          "layout(location = 0) in vec3 a_position;\n"
                          "uniform vec4 u_constants[96];\n"
                          "out vec4 v_color; out vec2 v_texcoord;\n"
                          "void main() { gl_Position = vec4(a_position, 1.0); v_color = u_constants[4];"
                          " v_texcoord = vec2(0.0); }\n";
    ASSERT_EQ(RESULT_OK,
              device->createVertexShader(reinterpret_cast<const uint8_t*>(source), sizeof(source) - 1, shader));
    const Vertex corners[4] = {
        {-1, 1, 0.5f, 0, 0, 0}, {1, 1, 0.5f, 0, 0, 0}, {-1, -1, 0.5f, 0, 0, 0}, {1, -1, 0.5f, 0, 0, 0}};
    tBufferHandle vb = 0, ib = 0;
    makeQuad(*device, corners, FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, vb, ib);
    device->setRenderState(RS_Z_ENABLE, 0);
    device->setRenderState(RS_CULL_MODE, CULL_NONE);
    device->setVertexShader(shader);
    const float color[4] = {0, 1, 1, 1};
    // One four-float vector written from slot 4 becomes u_constants[4], so the whole target turns
    // cyan, 0x00FFFF.
    device->setVertexShaderConstants(4, color, 1);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    device->drawIndexedTriangles(0, 0, 4, 0, 2);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 8, 8, 0x00FFFF));
}

// A texture is made without contents: what no update has written reads as zero, whether it is
// drawn before any update or after one that covers only part of it; a first update that covers
// it whole gives it its contents at once, and so do bands of whole rows from the top (a pixel
// pack filling its texture as it decodes), the rows no band reached yet reading as zero.
TEST(GlRenderDevice, TexelsNoUpdateWroteAreZero) {
    MEADOW_PIXEL_DEVICE(device, 32, 32);
    setSpriteState(*device, 32, 32);
    device->setRenderState(RS_ALPHA_BLEND_ENABLE, 0);
    device->setRenderState(RS_ALPHA_TEST_ENABLE, 0);
    const Vertex corners[4] = {{-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 0},
                               {15.5f, -0.5f, 0, 0xFFFFFFFFu, 1, 0},
                               {-0.5f, 15.5f, 0, 0xFFFFFFFFu, 0, 1},
                               {15.5f, 15.5f, 0, 0xFFFFFFFFu, 1, 1}};
    tBufferHandle vb = 0, ib = 0;
    makeQuad(*device, corners, FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, vb, ib);
    // These are 2 x 2 red texels and 4 x 4 green ones. The last argument of updateTexture is the
    // source's bytes per row, four per texel.
    const std::vector<uint32_t> red(4, 0xFFFF0000u);
    const std::vector<uint32_t> green(16, 0xFF00FF00u);
    struct Case {
        const char* what;
        int updateSide; // 0: no update, 2: the top-left 2 x 2 texels, 4: all of them, 6: all, then 2
        int bands;      // bands of two whole rows from the top, after the update
        uint32_t topLeft, bottomRight;
    } cases[] = {{"never updated", 0, 0, 0x000000, 0x000000},
                 {"top-left quarter", 2, 0, 0xFF0000, 0x000000},
                 {"whole", 4, 0, 0x00FF00, 0x00FF00},
                 {"whole, then the top-left quarter", 6, 0, 0xFF0000, 0x00FF00},
                 {"the first band of two", 0, 1, 0x00FF00, 0x000000},
                 {"both bands", 0, 2, 0x00FF00, 0x00FF00},
                 {"top-left quarter, then both bands", 2, 2, 0x00FF00, 0x00FF00}};
    // The quad spans 16 x 16 pixels over 4 x 4 texels, four pixels per texel. Probe (2, 2) reads
    // the top-left texels and (13, 13) the bottom-right ones. With alpha blending and the alpha
    // test off, a zero texel draws black over the 0x336699 clear instead of letting the clear
    // show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A texture of the same size filled and given back first: its memory may come back.
        tTextureHandle dirty = 0;
        ASSERT_EQ(RESULT_OK, device->createTexture(4, 4, POOL_MANAGED, dirty));
        // Its green is what a reused allocation would show in the cases that expect black.
        device->updateTexture(dirty, 0, 0, 4, 4, green.data(), 4 * 4);
        device->destroyTexture(dirty);
        tTextureHandle texture = 0;
        ASSERT_EQ(RESULT_OK, device->createTexture(4, 4, POOL_MANAGED, texture));
        if (c.updateSide >= 4)
            device->updateTexture(texture, 0, 0, 4, 4, green.data(), 4 * 4);
        if (c.updateSide == 2 || c.updateSide == 6)
            device->updateTexture(texture, 0, 0, 2, 2, red.data(), 2 * 4);
        // Band k writes rows 2k and 2k + 1 in full from the same green data. A 4 x 2 update reads
        // only the first eight of the sixteen texels.
        for (int band = 0; band < c.bands; ++band)
            device->updateTexture(texture, 0, band * 2, 4, 2, green.data(), 4 * 4);
        device->setTexture(texture);
        device->clear(CLEAR_TARGET, 0xFF336699u, 0, 0);
        device->drawIndexedTriangles(0, 0, 4, 0, 2);
        EXPECT_TRUE(TestSupport::pixelNear(*device, 2, 2, c.topLeft));
        EXPECT_TRUE(TestSupport::pixelNear(*device, 13, 13, c.bottomRight));
        EXPECT_TRUE(TestSupport::pixelNear(*device, 20, 20, 0x336699)) << "outside the quad";
        // The texture is unbound before it is destroyed, so no draw that follows refers to the
        // destroyed handle.
        device->setTexture(0);
        device->destroyTexture(texture);
    }
}

// The alpha test compares a pixel's 8-bit alpha with the reference, drawn with a texture or
// without (the device then samples a texel of white).
TEST(GlRenderDevice, AlphaTestKeepsThePixelsItsComparisonLetsThrough) {
    MEADOW_PIXEL_DEVICE(device, 32, 8);
    setSpriteState(*device, 32, 8);
    device->setRenderState(RS_ALPHA_BLEND_ENABLE, 0);
    device->setRenderState(RS_ALPHA_TEST_ENABLE, 1);
    device->setRenderState(RS_ALPHA_REF, 0x80);
    // White texels keep each vertex's colour and alpha, so the textured pass expects the same
    // pixels as the untextured one.
    tTextureHandle white = 0;
    ASSERT_EQ(RESULT_OK, device->createTexture(2, 2, POOL_MANAGED, white));
    const std::vector<uint32_t> texels(4, 0xFFFFFFFFu);
    device->updateTexture(white, 0, 0, 2, 2, texels.data(), 2 * 4);
    // Three quads of red, with the alphas just under, at and just over the reference.
    const uint32_t alphas[3] = {0x7F, 0x80, 0x81};
    Vertex corners[12];
    // Quad i spans columns 8i to 8i + 7, in red at alpha 0x7F, 0x80 or 0x81. For i = 1, left is
    // 7.5 and right is 15.5. Columns 24 to 31 are never drawn.
    for (int i = 0; i < 3; ++i) {
        const float left = float(i * 8) - 0.5f, right = left + 8;
        const uint32_t color = (alphas[i] << 24) | 0xFF0000u;
        corners[i * 4 + 0] = {left, -0.5f, 0, color, 0, 0};
        corners[i * 4 + 1] = {right, -0.5f, 0, color, 1, 0};
        corners[i * 4 + 2] = {left, 7.5f, 0, color, 0, 1};
        corners[i * 4 + 3] = {right, 7.5f, 0, color, 1, 1};
    }
    tBufferHandle vb = 0, ib = 0;
    ASSERT_EQ(RESULT_OK,
              device->createVertexBuffer(sizeof(corners), FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, true, POOL_DEFAULT, vb));
    // 36 bytes hold eighteen 16-bit indices, six per quad, each quad's pattern shifted by four
    // vertices; quad 2 uses 8, 10, 9, 9, 10, 11.
    ASSERT_EQ(RESULT_OK, device->createIndexBuffer(36, true, POOL_DEFAULT, ib));
    std::memcpy(device->lockBuffer(vb, true), corners, sizeof(corners));
    device->unlockBuffer(vb);
    uint16_t indices[18];
    for (uint16_t i = 0; i < 3; ++i) {
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        for (int k = 0; k < 6; ++k)
            indices[i * 6 + k] = uint16_t(i * 4 + quad[k]);
    }
    std::memcpy(device->lockBuffer(ib, true), indices, sizeof(indices));
    device->unlockBuffer(ib);
    device->setStreamSource(vb, sizeof(Vertex));
    device->setIndices(ib);
    device->setVertexFormat(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1);
    struct Case {
        eCompare function;
        bool kept[3]; // under, at and over the reference
    } cases[] = {{CMP_NEVER, {false, false, false}},       {CMP_LESS, {true, false, false}},
                 {CMP_EQUAL, {false, true, false}},        {CMP_LESS_EQUAL, {true, true, false}},
                 {CMP_GREATER, {false, false, true}},      {CMP_NOT_EQUAL, {true, false, true}},
                 {CMP_GREATER_EQUAL, {false, true, true}}, {CMP_ALWAYS, {true, true, true}}};
    for (const tTextureHandle texture : {tTextureHandle(0), white})
        for (const Case& c : cases) {
            SCOPED_TRACE("function " + std::to_string(int(c.function)) + (texture ? ", textured" : ""));
            device->setTexture(texture);
            device->setRenderState(RS_ALPHA_FUNC, c.function);
            device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
            // Twelve vertices and six triangles put all three quads in one draw. Each quad is
            // probed at its centre: (4, 4), (12, 4) and (20, 4).
            device->drawIndexedTriangles(0, 0, 12, 0, 6);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(TestSupport::pixelNear(*device, i * 8 + 4, 4, c.kept[i] ? 0xFF0000 : 0x000000))
                    << "alpha " << alphas[i];
        }
    // A new reference holds from the next draw on.
    device->setTexture(0);
    // With the reference lowered to 0x7F, GREATER drops the quad at 0x7F and keeps the one at
    // 0x80. Under the old reference 0x80, that second quad was dropped.
    device->setRenderState(RS_ALPHA_FUNC, CMP_GREATER);
    device->setRenderState(RS_ALPHA_REF, 0x7F);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    device->drawIndexedTriangles(0, 0, 12, 0, 6);
    EXPECT_TRUE(TestSupport::pixelNear(*device, 4, 4, 0x000000));
    EXPECT_TRUE(TestSupport::pixelNear(*device, 12, 4, 0xFF0000));
    device->destroyTexture(white);
}
