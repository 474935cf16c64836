#pragma once

// The GLSL of the OpenGL render device: a vertex program that does the fixed-function work
// the engine uses (world and view-projection transforms, indexed vertex blending, per-vertex
// lighting with a material) and a fragment program for texture x diffuse and the alpha test.

#include <string>

namespace Platform {

extern const char* const FIXED_VERTEX_PROGRAM;
extern const char* const FRAGMENT_PROGRAM;

// The fragment program comes in variants, with a texture or not, with the alpha test or not:
// a software renderer works through every branch a uniform could take for each pixel, so a
// variant holds only what its draws do.
enum eFragmentVariant { FRAGMENT_TEXTURED = 1, FRAGMENT_ALPHA_TEST = 2, FRAGMENT_VARIANTS = 4 };
std::string fragmentProgram(int variant);

} // namespace Platform
