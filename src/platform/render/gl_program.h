#pragma once
// A linked GL shader program with its uniform locations looked up by name (backend only).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <string>

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the compiler's message in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(id_); }
  // -1 when the program has no such uniform (the GL then ignores the write).
  GLint Uniform(const std::string& name);

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint> uniforms_;
};
