/*
 * Tests the graphics-device wrapper the particle library draws through, against a recording render
 * device. The wrapper owns a quad index buffer sized for its quad capacity, maps its own blend
 * factors, render states and vertex flags to device values, and wraps device textures and buffers
 * in its interface types. Each test checks the recorded calls and device state, including that
 * refused requests leave no call behind. A last test covers the file-stream adapter over an engine
 * data stream.
 */
#include "engine/media/PyroGraphicsDevice.h"

#include "engine/media/PyroFileStream.h"
#include "engine/platform/headless/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;
using namespace Platform;

class PyroGraphicsDevice : public ::testing::Test {
protected:
    // Makes a buffer of `vertices` vertices at 24 bytes each, the size of position, colour and one
    // texture coordinate; the flags and size must agree for the buffer's byte count to come out as
    // tested.
    std::unique_ptr<IPyroVertexBuffer> vertexBuffer(uint32_t vertices) {
        std::unique_ptr<IPyroVertexBuffer> buffer;
        EXPECT_EQ(m_pyro.createVertexBuffer(buffer, vertices, 24,
                                            PYRO_VERTEX_XYZ | PYRO_VERTEX_DIFFUSE | PYRO_VERTEX_TEX1, 0),
                  0);
        return buffer;
    }

    cRecordingRenderDevice m_device;
    // A capacity of 2 quads keeps the quad index buffer small enough to check whole and makes the
    // capacity limit easy to reach.
    cPyroGraphicsDevice m_pyro{m_device, 2};
};

TEST_F(PyroGraphicsDevice, QuadIndexBufferHoldsTwoTrianglesPerQuad) {
    std::vector<uint8_t> bytes = m_device.getBufferBytes(m_pyro.getQuadIndexBuffer()->getBuffer());
    // 2 quads x 6 indices x 2 bytes = 24 bytes.
    ASSERT_EQ(bytes.size(), 24u);
    std::vector<uint16_t> indices(12);
    std::memcpy(indices.data(), bytes.data(), 24);
    // Each quad's two triangles are (0, 2, 3) and (0, 1, 2) over its four vertices, offset by 4
    // for the next quad.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 2, 3, 0, 1, 2, 4, 6, 7, 4, 5, 6}));
}

TEST_F(PyroGraphicsDevice, BlendFactorsMapThroughTheTableAndOthersAreRefused) {
    const uint32_t expected[9] = {BLEND_ZERO,         BLEND_ONE,           BLEND_DEST_COLOR, BLEND_INV_DEST_COLOR,
                                  BLEND_SRC_ALPHA,    BLEND_INV_SRC_ALPHA, BLEND_DEST_ALPHA, BLEND_INV_DEST_ALPHA,
                                  BLEND_SRC_ALPHA_SAT};
    for (uint32_t factor = 0; factor < 9; ++factor) {
        // Pairing factor with 8 - factor runs every table entry through both the source and the
        // destination.
        EXPECT_EQ(m_pyro.setBlendFunc(factor, 8 - factor), 0);
        EXPECT_EQ(m_device.getState().renderStates[RS_SRC_BLEND], expected[factor]);
        EXPECT_EQ(m_device.getState().renderStates[RS_DEST_BLEND], expected[8 - factor]);
    }
    m_pyro.setBlendFunc(4, 5);
    m_device.clearCalls();
    EXPECT_EQ(m_pyro.setBlendFunc(9, 1), RESULT_INVALID_CALL);
    EXPECT_EQ(m_pyro.setBlendFunc(1, 200), RESULT_INVALID_CALL);
    // Refused factors make no device call and leave the previous state (source SRC_ALPHA from the
    // call above) as it was.
    EXPECT_TRUE(m_device.getCalls().empty());
    EXPECT_EQ(m_device.getState().renderStates[RS_SRC_BLEND], uint32_t(BLEND_SRC_ALPHA));

    EXPECT_EQ(m_pyro.setRenderState(PYRO_STATE_ALPHA_BLEND, 1), 0);
    EXPECT_EQ(m_device.getState().renderStates[RS_ALPHA_BLEND_ENABLE], 1u);
    m_device.clearCalls();
    // State 3 is answered with success but reaches no device call.
    EXPECT_EQ(m_pyro.setRenderState(3, 1), 0);
    EXPECT_TRUE(m_device.getCalls().empty());
}

TEST_F(PyroGraphicsDevice, VertexFlagsMapToDeviceFormats) {
    // The flags are written as raw numbers so the check covers the bit values themselves and not
    // only the named constants.
    EXPECT_EQ(pyroVertexFormat(0x1 | 0x8 | 0x10000), uint32_t(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1));
    EXPECT_EQ(pyroVertexFormat(0x1 | 0x4 | 0x8 | 0x10000), PYRO_FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
    EXPECT_EQ(pyroVertexFormat(0x1 | 0x80000), uint32_t(FVF_XYZ | 0x400));
    std::unique_ptr<IPyroVertexBuffer> transformed;
    // Pre-transformed vertices are refused for buffers, and the output pointer is left empty.
    EXPECT_EQ(m_pyro.createVertexBuffer(transformed, 4, 28, PYRO_VERTEX_XYZRHW, 0), RESULT_INVALID_CALL);
    EXPECT_EQ(transformed, nullptr);
}

TEST_F(PyroGraphicsDevice, TexturesSwapRedAndBlue) {
    const uint8_t pixels[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::unique_ptr<IPyroTexture> texture;
    ASSERT_EQ(m_pyro.createTexture(texture, cPyroImage{pixels, 2, 1}, 0), 0);
    auto* own = static_cast<cPyroTexture*>(texture.get());
    // Bytes 10, 20, 30, 40 read as a little-endian word would be 0x281E140A; the texel 0x280A141E
    // has the first and third bytes swapped.
    EXPECT_EQ(m_device.getTexels(own->getTexture()), (std::vector<uint32_t>{0x280A141Eu, 0x50323C46u}));
    EXPECT_EQ(m_pyro.setTexture(0, texture.get()), 0);
    EXPECT_EQ(m_device.getState().texture, own->getTexture());
    // Setting a texture also sets linear magnification filtering.
    EXPECT_EQ(m_device.getState().samplerStates[SS_MAG_FILTER], uint32_t(FILTER_LINEAR));
    texture.reset();
    // Releasing the wrapper releases the device texture.
    EXPECT_EQ(m_device.getTextureCount(), 0u);
    EXPECT_EQ(m_pyro.createTexture(texture, cPyroImage{nullptr, 2, 1}, 0), RESULT_INVALID_CALL);
}

TEST_F(PyroGraphicsDevice, BuffersUpdateInsideTheirRangeOnly) {
    auto buffer = vertexBuffer(8);
    const uint8_t data[4] = {1, 2, 3, 4};
    // 8 vertices x 24 bytes = 192 bytes; writing 4 bytes at offset 4 fits.
    EXPECT_EQ(buffer->update(data, 4, 4), 0);
    // 190 + 4 = 194 passes the 192-byte end, so the write is refused and nothing is copied.
    EXPECT_EQ(buffer->update(data, 190, 4), RESULT_INVALID_CALL);
    auto* own = static_cast<cPyroVertexBuffer*>(buffer.get());
    std::vector<uint8_t> bytes = m_device.getBufferBytes(own->getBuffer());
    ASSERT_EQ(bytes.size(), 192u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[7], 4);

    std::unique_ptr<IPyroLockableBuffer> indices;
    ASSERT_EQ(m_pyro.createIndexBuffer(indices, 0, 3, 0), 0);
    // 3 units of 12 bytes each.
    EXPECT_EQ(static_cast<cPyroIndexBuffer*>(indices.get())->getSize(), 36u);
    // Data is reachable only between lock and unlock.
    EXPECT_EQ(indices->getData(), nullptr);
    EXPECT_EQ(indices->lock(), 0);
    EXPECT_NE(indices->getData(), nullptr);
    EXPECT_EQ(indices->unlock(), 0);
    EXPECT_EQ(indices->getData(), nullptr);
}

TEST_F(PyroGraphicsDevice, DrawQuadsSetsTheStreamAndDrawsFromTheFirstQuad) {
    auto buffer = vertexBuffer(12);
    m_device.clearCalls();
    // Zero quads succeed without any device call.
    EXPECT_EQ(m_pyro.drawQuads(buffer.get(), 1, 0), 0);
    EXPECT_TRUE(m_device.getCalls().empty());
    EXPECT_EQ(m_pyro.drawQuads(buffer.get(), 1, 2), 0);
    // Starting at quad 1 makes the base vertex 4; 2 quads are 8 vertices and 4 triangles, through
    // the shared quad index buffer.
    EXPECT_EQ(m_device.getCalls("drawIndexedTriangles"), (std::vector<std::string>{"drawIndexedTriangles 4 0 8 0 4"}));
    EXPECT_EQ(m_device.getState().vertexFormat, uint32_t(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1));
    EXPECT_EQ(m_device.getState().stride, 24u);
    EXPECT_EQ(m_device.getState().indexBuffer, m_pyro.getQuadIndexBuffer()->getBuffer());

    // Past the capacity, past the buffer's end, or without a buffer: an error and no draw.
    m_device.clearCalls();
    // 3 quads exceed the capacity of 2; 2 quads from quad 2 pass the 12-vertex buffer's 3 quads; a
    // null buffer is refused.
    EXPECT_EQ(m_pyro.drawQuads(buffer.get(), 0, 3), RESULT_INVALID_CALL);
    EXPECT_EQ(m_pyro.drawQuads(buffer.get(), 2, 2), RESULT_INVALID_CALL);
    EXPECT_EQ(m_pyro.drawQuads(nullptr, 0, 1), RESULT_INVALID_CALL);
    EXPECT_TRUE(m_device.getCalls().empty());

    // A lost device: its code, not a success, and no draw.
    m_device.simulateDeviceLoss(true);
    // While the device is lost, drawing reports DEVICE_NOT_RESET, and once the loss is cleared it
    // reports DEVICE_LOST, with no draw in either case.
    EXPECT_EQ(m_pyro.drawQuads(buffer.get(), 0, 1), RESULT_DEVICE_NOT_RESET);
    m_device.simulateDeviceLoss(false);
    EXPECT_EQ(m_pyro.drawQuads(buffer.get(), 0, 1), RESULT_DEVICE_LOST);
    EXPECT_TRUE(m_device.getCalls("drawIndexedTriangles").empty());
}

TEST_F(PyroGraphicsDevice, QuadIndexBufferFailureThrows) {
    cRecordingRenderDevice device;
    // Failing the managed pool makes the quad index buffer, made in the constructor, fail, so
    // construction throws with the device's code.
    device.setPoolFailure(POOL_MANAGED, RESULT_OUT_OF_VIDEO_MEMORY);
    try {
        cPyroGraphicsDevice pyro(device, 16);
        FAIL() << "no exception";
    } catch (const CPyroGraphicsException& error) {
        EXPECT_STREQ(error.what(), "Can't create quad index buffer");
        EXPECT_EQ(error.getCode(), RESULT_OUT_OF_VIDEO_MEMORY);
    }
}

TEST_F(PyroGraphicsDevice, DefaultVertexBufferGoesThroughALockableBuffer) {
    // A device that offers only lockable buffers gets the interface's own vertex buffer.
    struct LockableOnly : cPyroGraphicsDevice {
        using cPyroGraphicsDevice::cPyroGraphicsDevice;
        int32_t createLockableBuffer(std::unique_ptr<IPyroLockableBuffer>& out, uint32_t bytes) override {
            // Lockable buffers come from index buffers of bytes / 12 units, so a byte count that
            // is a multiple of 12 keeps its size.
            return createIndexBuffer(out, 0, bytes / 12, 0);
        }
        int32_t createVertexBuffer(std::unique_ptr<IPyroVertexBuffer>& out, uint32_t count, uint32_t size,
                                   uint32_t flags, uint32_t usage) override {
            // Calls the interface's default, which builds the vertex buffer on a lockable buffer
            // from the override above.
            return IPyroGraphicsDevice::createVertexBuffer(out, count, size, flags, usage);
        }
    } device(m_device, 1);
    std::unique_ptr<IPyroVertexBuffer> buffer;
    ASSERT_EQ(device.createVertexBuffer(buffer, 2, 12, PYRO_VERTEX_XYZ, 0), 0);
    const uint8_t data[2] = {7, 9};
    // 2 vertices x 12 bytes = 24 bytes, so 2 bytes at offset 3 fit.
    EXPECT_EQ(buffer->update(data, 3, 2), 0);
    // With the default slot 2 (not supported) there is no buffer.
    std::unique_ptr<IPyroVertexBuffer> none;
    EXPECT_EQ(m_pyro.IPyroGraphicsDevice::createVertexBuffer(none, 2, 12, PYRO_VERTEX_XYZ, 0), 1);
    EXPECT_EQ(none, nullptr);
}

TEST(PyroFileStream, ForwardsToTheEngineStreamOrAnswersZero) {
    struct Stream : IDataStream {
        int64_t getSize() override { return 10; }
        int32_t seek(int32_t offset, int) override { return offset; }
        int32_t read(void*, int32_t count) override { return count / 2; }
        int32_t write(const void*, int32_t count) override { return count; }
        void close() override {}
    } stream;
    char buffer[8];
    cPyroFileStream over(&stream), none(nullptr);
    // Reads, writes and seeks go to the wrapped stream and return its answers; the stream here
    // reads half of what is asked.
    EXPECT_EQ(over.read(buffer, 8), 4);
    EXPECT_EQ(over.write(buffer, 3), 3);
    EXPECT_EQ(over.seek(5, IDataStream::SEEK_FROM_START), 5);
    // With no stream every call answers 0, and the handle is null either way.
    EXPECT_EQ(none.read(buffer, 8), 0);
    EXPECT_EQ(none.write(buffer, 8), 0);
    EXPECT_EQ(none.seek(5, 0), 0);
    EXPECT_EQ(over.getHandle(), nullptr);
}
