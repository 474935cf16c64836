#pragma once

// The OpenGL names of the render device's Direct3D state values: blend factors and operations,
// comparisons, stencil operations and texture address modes. Values the device does not know
// give GL's default for the state (one, add, always, keep, repeat).

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cstdint>

namespace Platform {

GLenum blendFactor(uint32_t blend);
GLenum blendEquation(uint32_t op);
GLenum compareFunction(uint32_t function);
GLenum stencilOperation(uint32_t op);
GLint addressMode(uint32_t mode);

} // namespace Platform
