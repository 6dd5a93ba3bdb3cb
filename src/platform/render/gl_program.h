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

  // Keeps the sources; the program is compiled and linked the first time it is used, so a
  // view pays only for the programs it draws with.
  void Declare(const char* name, const char* vertexSource, std::string fragmentSource);
  // Binds the program, building it first if need be. False when it does not build: the error
  // is logged once and the program is never tried again.
  bool Use();
  // -1 when the program has no such uniform (the GL then ignores the write).
  GLint Uniform(const std::string& name);

 private:
  bool Build(std::string& error);

  const char* name_ = "";
  const char* vertexSource_ = "";
  std::string fragmentSource_;
  enum class State { Declared, Built, Failed } state_ = State::Declared;
  GLuint id_ = 0;
  std::map<std::string, GLint> uniforms_;
};
