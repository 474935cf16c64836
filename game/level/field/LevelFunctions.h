#pragma once

// Small functions the board screen and its neighbours share: the angle of a vector (random
// floats come from the shell's randomFloat, durations as text from its formatTime).

// The angle of (x, y) in radians, in (-pi, pi]; the zero vector gives pi.
float getVectorAngle(float x, float y);
