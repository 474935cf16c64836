#pragma once

// The floor of the program's frames: the least a program does to draw the same pictures.
// cFrameCapture stands between the graphics device and the OpenGL device, passes every call on
// and keeps, for each frame it is asked to, what the frame drew: each draw's vertices and
// triangles, its texture (the OpenGL device's own texture object), its transform and the states
// that decide its pixels, and the clears. cFrameFloor then draws those frames again through
// plain OpenGL on the same context, into the same back buffer: one small shader (a position
// through one matrix, colour times texture, the alpha test where the draw has one), a frame's
// vertices and indices in one upload each, a state, texture or matrix set only when it changes,
// the program's draws that follow each other with the same texture, states and matrix joined
// into one, and glFinish, as each of the program's frames ends.

#include "engine/platform/RenderDevice.h"
#include "engine/platform/gl/GlRenderDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace FrameFloor {

// What decides a draw's pixels besides its vertices, texture and transform.
struct cDrawState {
    enum eField {
        BLEND,
        SRC_BLEND,
        DEST_BLEND,
        BLEND_OP,
        ALPHA_TEST,
        ALPHA_REF,
        STENCIL,
        STENCIL_FUNC,
        STENCIL_REF,
        STENCIL_MASK,
        STENCIL_WRITE_MASK,
        STENCIL_FAIL,
        STENCIL_Z_FAIL,
        STENCIL_PASS,
        CULL,
        DEPTH,
        DEPTH_WRITE,
        DEPTH_FUNC,
        MAG_FILTER,
        MIN_FILTER,
        ADDRESS_U,
        ADDRESS_V,
        FIELDS
    };
    uint32_t values[FIELDS] = {};
    bool operator==(const cDrawState& other) const;
    bool operator!=(const cDrawState& other) const { return !(*this == other); }
};

// A clear or a draw of a frame as the program's device heard it.
struct cCapturedStep {
    bool clear = false;
    uint32_t clearFlags = 0, clearColor = 0, clearStencil = 0;
    float clearZ = 0;
    GLuint texture = 0;
    cDrawState state;
    Platform::cDeviceMatrix matrix; // world x view x projection
    uint32_t format = 0, stride = 0;
    size_t vertexOffset = 0; // bytes into the frame's vertices
    uint32_t vertexCount = 0;
    size_t indexOffset = 0; // into the frame's indices; no indices: a list of triangles
    uint32_t indexCount = 0;
    uint32_t indexBase = 0; // what an index of the draw counts from in its vertices
};

struct cCapturedFrame {
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    std::vector<cCapturedStep> steps;
};

class cFrameCapture : public Platform::IRenderDevice {
public:
    explicit cFrameCapture(std::unique_ptr<Platform::cGlRenderDevice> device);

    Platform::cGlRenderDevice& device() { return *m_device; }
    // The draws and clears from a start to the next stop are kept as one frame (the graphics
    // device presents a frame when it begins the next, so a present does not end one).
    void capture(bool on);
    // The frames kept so far, taken away.
    std::vector<cCapturedFrame> takeFrames();
    // Draws the floor cannot repeat (vertex programs, lighting, vertex blending, a wire frame,
    // an alpha test other than "greater"), counted and left out of the kept frames.
    uint64_t skippedDraws() const { return m_skipped; }

    int getMaxTextureSize() const override { return m_device->getMaxTextureSize(); }
    bool supportsNonPowerOfTwo() const override { return m_device->supportsNonPowerOfTwo(); }
    bool supportsStencil() const override { return m_device->supportsStencil(); }
    Platform::tResult createTexture(int width, int height, Platform::ePool pool,
                                    Platform::tTextureHandle& out) override {
        return m_device->createTexture(width, height, pool, out);
    }
    void updateTexture(Platform::tTextureHandle texture, int x, int y, int width, int height, const uint32_t* pixels,
                       int pitch) override {
        m_device->updateTexture(texture, x, y, width, height, pixels, pitch);
    }
    bool getTextureSize(Platform::tTextureHandle texture, int& width, int& height) const override {
        return m_device->getTextureSize(texture, width, height);
    }
    void destroyTexture(Platform::tTextureHandle texture) override { m_device->destroyTexture(texture); }
    Platform::tResult createVertexBuffer(uint32_t bytes, uint32_t vertexFormat, bool dynamic, Platform::ePool pool,
                                         Platform::tBufferHandle& out) override;
    Platform::tResult createIndexBuffer(uint32_t bytes, bool dynamic, Platform::ePool pool,
                                        Platform::tBufferHandle& out) override;
    void* lockBuffer(Platform::tBufferHandle buffer, bool discard) override;
    void unlockBuffer(Platform::tBufferHandle buffer) override { m_device->unlockBuffer(buffer); }
    void unlockBuffer(Platform::tBufferHandle buffer, uint32_t writtenBytes) override {
        m_device->unlockBuffer(buffer, writtenBytes);
    }
    void destroyBuffer(Platform::tBufferHandle buffer) override;
    Platform::tResult createVertexShader(const uint8_t* bytes, size_t count, Platform::tShaderHandle& out) override {
        return m_device->createVertexShader(bytes, count, out);
    }
    void destroyVertexShader(Platform::tShaderHandle shader) override { m_device->destroyVertexShader(shader); }

    uint32_t getRenderState(Platform::eRenderState state) const override { return m_device->getRenderState(state); }
    void setRenderState(Platform::eRenderState state, uint32_t value) override {
        m_device->setRenderState(state, value);
    }
    uint32_t getSamplerState(Platform::eSamplerState state) const override { return m_device->getSamplerState(state); }
    void setSamplerState(Platform::eSamplerState state, uint32_t value) override {
        m_device->setSamplerState(state, value);
    }
    void setTexture(Platform::tTextureHandle texture) override;
    void setTransform(int slot, const Platform::cDeviceMatrix& matrix) override;
    void setMaterial(const Platform::cMaterial& material) override { m_device->setMaterial(material); }
    void setLight(int index, const Platform::cLight& light) override { m_device->setLight(index, light); }
    void enableLight(int index, bool enable) override { m_device->enableLight(index, enable); }
    void setStreamSource(Platform::tBufferHandle buffer, uint32_t stride) override;
    void setIndices(Platform::tBufferHandle buffer) override;
    void setVertexFormat(uint32_t vertexFormat) override;
    void setVertexShader(Platform::tShaderHandle shader) override;
    void setVertexShaderConstants(int firstRegister, const float* data, int registerCount) override {
        m_device->setVertexShaderConstants(firstRegister, data, registerCount);
    }
    void beginScene() override { m_device->beginScene(); }
    void endScene() override { m_device->endScene(); }
    void drawIndexedTriangles(uint32_t baseVertex, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t triangleCount) override;
    void drawTriangles(uint32_t startVertex, uint32_t triangleCount) override;
    void clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    Platform::tResult present() override { return m_device->present(); }
    Platform::tResult testCooperativeLevel() override { return m_device->testCooperativeLevel(); }
    Platform::tResult reset(const Platform::cPresentParameters& parameters) override;
    void getBackBufferSize(int& width, int& height) const override { m_device->getBackBufferSize(width, height); }
    void simulateDeviceLoss(bool resettable, int failingResets = 0) override {
        m_device->simulateDeviceLoss(resettable, failingResets);
    }
    void saveState() override;
    void restoreState() override;
    bool readBackBuffer(int x, int y, int width, int height, std::vector<uint32_t>& out) override {
        return m_device->readBackBuffer(x, y, width, height, out);
    }

private:
    struct cBuffer {
        uint32_t bytes = 0;
        const uint8_t* memory = nullptr; // the device's copy, known once locked
    };
    // The streams, textures and transforms the device's saved states hold, as it keeps them.
    struct cStreams {
        Platform::tTextureHandle texture = 0;
        Platform::tBufferHandle vertexBuffer = 0, indexBuffer = 0;
        uint32_t stride = 0, format = 0;
        bool shader = false;
        Platform::cDeviceMatrix world, view, projection;
    };
    // The step of a draw with the device's states now, or false when the floor cannot draw it.
    bool describeDraw(cCapturedStep& step, const cBuffer*& vertices);

    std::unique_ptr<Platform::cGlRenderDevice> m_device;
    std::map<Platform::tBufferHandle, cBuffer> m_buffers;
    cStreams m_streams;
    std::vector<cStreams> m_saved;
    bool m_capturing = false;
    cCapturedFrame m_frame;
    std::vector<cCapturedFrame> m_frames;
    uint64_t m_skipped = 0;
};

// The captured frames, drawn again through plain OpenGL on the current context.
class cFrameFloor {
public:
    // Throws a narrow std::string when its shaders cannot be made.
    explicit cFrameFloor(const std::vector<cCapturedFrame>& frames);
    ~cFrameFloor();
    cFrameFloor(const cFrameFloor&) = delete;
    cFrameFloor& operator=(const cFrameFloor&) = delete;

    size_t frameCount() const { return m_frames.size(); }
    // Draws frame i and waits for the renderer.
    void draw(size_t i);
    // Draw calls so far.
    uint64_t drawCalls() const { return m_drawCalls; }

private:
    struct cVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    struct cStep {
        bool clear = false;
        uint32_t clearFlags = 0, clearColor = 0, clearStencil = 0;
        float clearZ = 0;
        GLuint texture = 0;
        cDrawState state;
        Platform::cDeviceMatrix matrix;
        size_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    struct cFrame {
        std::vector<cVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<cStep> steps;
    };
    // The shader of one kind of draw: textured or not, with the alpha test or not.
    struct cProgram {
        GLuint id = 0;
        GLint matrix = -1, pixelOffset = -1, alphaRef = -1;
    };
    void prepare(const cCapturedFrame& captured, cFrame& frame);
    void applyState(const cDrawState& state, bool force);
    void useProgram(const cStep& step);

    std::vector<cFrame> m_frames;
    cProgram m_programs[4];
    const cProgram* m_bound = nullptr;
    GLuint m_vertexArray = 0, m_vertexBuffer = 0, m_indexBuffer = 0, m_sampler = 0;
    cDrawState m_state;
    bool m_stateKnown = false;
    GLuint m_texture = 0;
    bool m_textureKnown = false;
    Platform::cDeviceMatrix m_matrix[4];
    bool m_matrixKnown[4] = {};
    float m_pixelOffset[2] = {};
    uint32_t m_alphaRef[4] = {};
    bool m_alphaRefKnown[4] = {};
    uint64_t m_drawCalls = 0;
};

} // namespace FrameFloor
