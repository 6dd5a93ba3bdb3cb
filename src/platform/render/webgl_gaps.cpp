// The OpenGL calls the renderer makes that WebGL2 lacks. They link in the WebAssembly build so
// that its headless commands run; each says once that it does nothing there.
#ifdef __EMSCRIPTEN__
#include "platform/core/log.h"
#include "platform/render/gl_program.h"

extern "C" void glTexBuffer(GLenum, GLenum, GLuint) {
  static bool said = false;
  if (!said) Log::Write(LogLevel::Warning, "WebGL2 has no texture buffers: the tiles' shapes are not drawn");
  said = true;
}
#endif
