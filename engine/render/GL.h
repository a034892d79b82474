#pragma once
// OpenGL ES 2.0 entry points (linked directly against libGLESv2) and the GL numbers the
// engine passes around as plain unsigned values.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
