// The floors of bench_GameStart: the least a program does to show the game's pictures. Both open
// the program's headless EGL context (OpenGL 3.3 core on Mesa's surfaceless EGL), make the back
// buffer the program draws into (1024 x 768, colour with depth and stencil: the headless context
// has none of its own) and decode the pictures named in a list with the program's own decoders
// (Engine::cImageDecoder: libpng for PNG, LZ4 for the atlases' pixel packs), each uploaded as a
// texture in the program's texel format.
// - The start floor (--threads N, for time and CPU): decodes on N threads, as many as the
//   program's picture decoders, each picture whole; the main thread uploads each as it comes,
//   then draws one frame (the biggest picture over the screen) and waits for the renderer.
// - The drawing floor (--draw, for memory): decodes on one thread, one picture at a time, a pixel
//   pack a band at a time into its texture as the program fills it; frees each picture's pixels
//   once uploaded and draws each picture once at its own size, as a program that shows them all
//   would, then waits for the renderer.
// It prints the clock (CLOCK_MONOTONIC) when that is done, its process CPU and its peak resident
// memory:
//   bench_StartFloor (--threads N | --draw) DATA_DIR LIST_FILE
//   ready_ns=<ns> cpu_s=<s> pictures=<count> peak_rss_MB=<MB>

#include "engine/media/ImageDecoder.h"
#include "engine/media/PixelPack.h"
#include "engine/platform/GlContext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

constexpr int SCREEN_WIDTH = 1024, SCREEN_HEIGHT = 768;

const char* const VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec2 a_position;
out vec2 v_texcoord;
uniform vec2 u_size;
void main() {
    v_texcoord = a_position;
    gl_Position = vec4(a_position * u_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const FRAGMENT_SOURCE = R"(#version 330 core
in vec2 v_texcoord;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_texcoord);
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

GLuint makeTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return texture;
}

void upload(int width, int y, int rows, const void* pixels) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
}

struct cShown {
    GLuint texture = 0;
    int width = 0, height = 0;
};

// Decoded pictures handed from the decoding threads to the one that uploads.
class cDecoded {
public:
    void push(Engine::cImage image) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_images.push_back(std::move(image));
        }
        m_ready.notify_one();
    }
    Engine::cImage pop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_images.empty(); });
        Engine::cImage image = std::move(m_images.front());
        m_images.pop_front();
        return image;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Engine::cImage> m_images;
};

// The start floor: every picture decoded whole on the threads, uploaded as it comes.
bool uploadDecodedOnThreads(const std::string& data, const std::vector<std::string>& names, unsigned threads,
                            std::vector<cShown>& shown) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    cDecoded decoded;
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i)
        workers.emplace_back([&] {
            std::vector<uint8_t> bytes;
            for (size_t at = next++; at < names.size(); at = next++) {
                Engine::cImage image;
                try {
                    if (!readFile(data + "/" + names[at], bytes))
                        throw Engine::cImageError("cannot read " + names[at]);
                    Engine::cImageDecoder::decode(bytes.data(), bytes.size(), image);
                } catch (const Engine::cImageError& error) {
                    std::fprintf(stderr, "bench_StartFloor: %s: %s\n", names[at].c_str(), error.c_str());
                    failed = true;
                    image = Engine::cImage();
                }
                decoded.push(std::move(image));
            }
        });
    for (size_t i = 0; i < names.size(); ++i) {
        Engine::cImage image = decoded.pop();
        if (image.pixels.empty())
            continue;
        cShown picture{makeTexture(), image.width, image.height};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     image.pixels.data());
        shown.push_back(picture);
    }
    for (std::thread& worker : workers)
        worker.join();
    return !failed;
}

// The drawing floor: one picture at a time, a pixel pack a band at a time into its texture.
bool uploadOneByOne(const std::string& data, const std::vector<std::string>& names, GLint sizeUniform,
                    std::vector<cShown>& shown) {
    std::vector<uint8_t> bytes;
    for (const std::string& name : names) {
        cShown picture;
        try {
            if (!readFile(data + "/" + name, bytes))
                throw Engine::cImageError("cannot read the file");
            if (Engine::cPixelPack::isPixelPack(bytes.data(), bytes.size())) {
                const Engine::cPixelPack pack(bytes.data(), bytes.size());
                picture = {makeTexture(), pack.getWidth(), pack.getHeight()};
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pack.getWidth(), pack.getHeight(), 0, GL_BGRA,
                             GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
                std::vector<uint32_t> band(size_t(pack.getBandRows()) * size_t(pack.getWidth()));
                for (int i = 0; i < pack.getBandCount(); ++i) {
                    pack.decodeBand(i, band.data());
                    upload(pack.getWidth(), pack.getFirstRowOf(i), pack.getRowsOf(i), band.data());
                }
            } else {
                Engine::cImage image;
                Engine::cImageDecoder::decode(bytes.data(), bytes.size(), image);
                picture = {makeTexture(), image.width, image.height};
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA,
                             GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels.data());
            }
        } catch (const Engine::cImageError& error) {
            std::fprintf(stderr, "bench_StartFloor: %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        shown.push_back(picture);
        // Drawn once at its own size from the corner, as far as the screen reaches.
        glUniform2f(sizeUniform, float(picture.width) / SCREEN_WIDTH, float(picture.height) / SCREEN_HEIGHT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool drawing = argc == 4 && std::strcmp(argv[1], "--draw") == 0;
    const unsigned threads = argc == 5 && std::strcmp(argv[1], "--threads") == 0 ? unsigned(std::atoi(argv[2])) : 0;
    if (!drawing && threads == 0) {
        std::fprintf(stderr, "usage: %s (--threads N | --draw) DATA_DIR LIST_FILE\n", argv[0]);
        return 2;
    }
    const std::string data = argv[argc - 2];
    std::vector<std::string> names;
    {
        std::ifstream list(argv[argc - 1]);
        for (std::string line; std::getline(list, line);)
            if (!line.empty())
                names.push_back(line);
    }
    std::unique_ptr<Platform::IGlContext> context;
    try {
        context = Platform::createHeadlessGlContext();
    } catch (const std::string& reason) {
        std::fprintf(stderr, "bench_StartFloor: no headless OpenGL: %s\n", reason.c_str());
        return 1;
    }
    context->makeCurrent();

    GLuint framebuffer = 0, buffers[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, SCREEN_WIDTH, SCREEN_HEIGHT);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, SCREEN_WIDTH, SCREEN_HEIGHT);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "bench_StartFloor: no back buffer\n");
        return 1;
    }
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const GLuint vertexShader = compile(GL_VERTEX_SHADER, VERTEX_SOURCE);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!vertexShader || !fragmentShader || !linked) {
        std::fprintf(stderr, "bench_StartFloor: the shader does not build\n");
        return 1;
    }
    glUseProgram(program);
    const GLint sizeUniform = glGetUniformLocation(program, "u_size");
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    GLuint vertexArray = 0, vertexBuffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<cShown> shown;
    if (drawing) {
        if (!uploadOneByOne(data, names, sizeUniform, shown))
            return 1;
    } else {
        if (!uploadDecodedOnThreads(data, names, threads, shown))
            return 1;
        // One frame: the biggest picture over the screen, as a menu's background.
        auto biggest = std::max_element(shown.begin(), shown.end(), [](const cShown& a, const cShown& b) {
            return size_t(a.width) * size_t(a.height) < size_t(b.width) * size_t(b.height);
        });
        if (biggest != shown.end()) {
            glBindTexture(GL_TEXTURE_2D, biggest->texture);
            glUniform2f(sizeUniform, 1.0f, 1.0f);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    }
    glFinish();
    const long long ready = monotonicNs();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ready_ns=%lld cpu_s=%.4f pictures=%zu peak_rss_MB=%.1f\n", ready, processCpuSeconds(), names.size(),
                double(usage.ru_maxrss) / 1024.0);
    for (const cShown& picture : shown)
        glDeleteTextures(1, &picture.texture);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    return 0;
}
