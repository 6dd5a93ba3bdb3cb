/*
 * Compiles and links shader sources on first use and remembers the outcome. Declare comes first,
 * then Use, which builds once; Uniform gives real locations only after a successful build. Build
 * sends both stages through Compile, which adapts the source to the platform's GLSL, and hands any
 * error text back to Use for logging.
 */
#include "platform/render/gl_program.h"

#include <vector>

#include "platform/core/log.h"

namespace {
// The shaders are written once, for desktop GLSL 3.30. WebGL2 takes the same bodies as GLSL ES 3.00
// with every precision stated.
std::string InDialect(const char* source) {
#ifdef __EMSCRIPTEN__
  static const std::string desktop = "#version 330 core\n";
  std::string text = source;
  // A source must start with exactly this line, newline included, to be translated; any other
  // passes through unchanged.
  if (text.compare(0, desktop.size(), desktop) == 0) {
    text.replace(0, desktop.size(),
                 "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                 "precision highp sampler2DArray;\nprecision highp sampler2DShadow;\n");
  }
  return text;
#else
  return source;
#endif
}

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(kind);
  const std::string translated = InDialect(source);
  const char* chars = translated.c_str();
  glShaderSource(shader, 1, &chars, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so the buffer reads as an empty string when there is no log.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  log = text.data();
  glDeleteShader(shader);
  return 0;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::Declare(const char* name, const char* vertexSource, std::string fragmentSource) {
  // The name and vertex source are kept as pointers, so the caller must keep that text alive until
  // the build; the fragment source is owned here.
  name_ = name;
  vertexSource_ = vertexSource;
  fragmentSource_ = std::move(fragmentSource);
}

bool GlProgram::Use() {
  if (state_ == State::Declared) {
    std::string error;
    state_ = Build(error) ? State::Built : State::Failed;
    if (state_ == State::Failed) Debug::LogError("Renderer: " + error);
  }
  if (state_ != State::Built) return false;
  glUseProgram(id_);
  return true;
}

bool GlProgram::Build(std::string& error) {
  const std::string name = name_;
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource_, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource_.c_str(), log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // While attached, the shaders are only marked for deletion; the GL frees them when the program
  // goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  char text[1024] = {};
  glGetProgramInfoLog(id_, sizeof text, nullptr, text);
  error = std::string(name) + " link: " + text;
  // id_ keeps the unlinked program, which the destructor deletes.
  return false;
}

GLint GlProgram::Uniform(const std::string& name) {
  if (state_ != State::Built) return -1;
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, name.c_str());
  // A -1 is stored too, so an absent name is looked up once.
  uniforms_[name] = location;
  return location;
}
