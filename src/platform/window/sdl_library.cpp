// SDL2 loaded on the first call into it, not linked. The library itself is small, but the
// sound servers, display protocols and device libraries it is linked against (some fifty
// shared libraries) would otherwise all be bound when any command starts, headless ones too,
// and each library in the program's global scope slows every later symbol lookup: the OpenGL
// driver loaded with a window or an offscreen view binds a large compiler library of its own.
// Loaded here without adding to the global scope, SDL's libraries cost only the commands that
// open a window or draw.
//
// The game and Dear ImGui's SDL backend call the functions below; each forwards to the
// library's own (found once). A function missing here shows as an undefined symbol when the game
// links, and one whose parameters differ from SDL's header does not compile. The browser build
// links SDL.
#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace {
constexpr const char* kSdlFile = "libSDL2-2.0.so.0";  // SDL2's binary interface on Linux

// The library, or no handle and the reason when it cannot be loaded: then no subsystem starts
// (opening a window or the sound fails, and SDL_GetError says why) and every other call does
// nothing.
struct Loaded {
  void* handle = nullptr;
  std::string error;
};

const Loaded& Library() {
  static const Loaded loaded = [] {
    Loaded l;
    l.handle = dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
      const char* why = dlerror();
      l.error = std::string("cannot load ") + kSdlFile + (why ? std::string(" (") + why + ")" : std::string());
    }
    return l;
  }();
  return loaded;
}

template <class Function>
Function Find(const char* name) {
  const Loaded& library = Library();
  return library.handle ? reinterpret_cast<Function>(dlsym(library.handle, name)) : nullptr;
}

template <class Result>
Result Nothing() {
  if constexpr (!std::is_void_v<Result>) return Result{};
}
}  // namespace

#define SDL_FORWARD(Result, name, parameters, arguments)          \
  extern "C" Result name parameters {                             \
    static const auto function = Find<decltype(&::name)>(#name);  \
    if (!function) return Nothing<Result>();                      \
    return function arguments;                                    \
  }

// Without the library no subsystem starts, and the error says why.
extern "C" int SDL_InitSubSystem(Uint32 flags) {
  static const auto function = Find<decltype(&::SDL_InitSubSystem)>("SDL_InitSubSystem");
  return function ? function(flags) : -1;
}

extern "C" const char* SDL_GetError(void) {
  static const auto function = Find<decltype(&::SDL_GetError)>("SDL_GetError");
  return function ? function() : Library().error.c_str();
}

SDL_FORWARD(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled))
SDL_FORWARD(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom, (void* pixels, int width, int height, int depth, int pitch, Uint32 format), (pixels, width, height, depth, pitch, format))
SDL_FORWARD(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window* window), (window))
SDL_FORWARD(void, SDL_FreeCursor, (SDL_Cursor* cursor), (cursor))
SDL_FORWARD(void, SDL_FreeSurface, (SDL_Surface* surface), (surface))
SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window* window), (window))
SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window* window, int* w, int* h), (window, w, h))
SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window* window), (window))
SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController* gamecontroller), (gamecontroller))
SDL_FORWARD(Sint16, SDL_GameControllerGetAxis, (SDL_GameController* gamecontroller, SDL_GameControllerAxis axis), (gamecontroller, axis))
SDL_FORWARD(Uint8, SDL_GameControllerGetButton, (SDL_GameController* gamecontroller, SDL_GameControllerButton button), (gamecontroller, button))
SDL_FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController* gamecontroller), (gamecontroller))
SDL_FORWARD(const char*, SDL_GameControllerName, (SDL_GameController* gamecontroller), (gamecontroller))
SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
SDL_FORWARD(char*, SDL_GetClipboardText, (), ())
SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (), ())
SDL_FORWARD(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
SDL_FORWARD(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))
SDL_FORWARD(SDL_Window*, SDL_GetKeyboardFocus, (), ())
SDL_FORWARD(SDL_Keymod, SDL_GetModState, (), ())
SDL_FORWARD(SDL_Window*, SDL_GetMouseFocus, (), ())
SDL_FORWARD(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (), ())
SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (), ())
SDL_FORWARD(int, SDL_GetWindowDisplayIndex, (SDL_Window* window), (window))
SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window* window), (window))
SDL_FORWARD(void, SDL_GetWindowPosition, (SDL_Window* window, int* x, int* y), (window, x, y))
SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h))
SDL_FORWARD(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window* window, SDL_SysWMinfo* info), (window, info))
SDL_FORWARD(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
SDL_FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick* joystick), (joystick))
SDL_FORWARD(int, SDL_NumJoysticks, (), ())
SDL_FORWARD(int, SDL_PollEvent, (SDL_Event* event), (event))
SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD(int, SDL_SetClipboardText, (const char* text), (text))
SDL_FORWARD(void, SDL_SetCursor, (SDL_Cursor* cursor), (cursor))
SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_FORWARD(int, SDL_SetRelativeMouseMode, (SDL_bool enabled), (enabled))
SDL_FORWARD(void, SDL_SetWindowBordered, (SDL_Window* window, SDL_bool bordered), (window, bordered))
SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window* window, Uint32 flags), (window, flags))
SDL_FORWARD(void, SDL_SetWindowGrab, (SDL_Window* window, SDL_bool grabbed), (window, grabbed))
SDL_FORWARD(void, SDL_SetWindowIcon, (SDL_Window* window, SDL_Surface* icon), (window, icon))
SDL_FORWARD(void, SDL_SetWindowPosition, (SDL_Window* window, int x, int y), (window, x, y))
SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window* window, int w, int h), (window, w, h))
SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle))
SDL_FORWARD(void, SDL_StartTextInput, (), ())
SDL_FORWARD(void, SDL_WarpMouseInWindow, (SDL_Window* window, int x, int y), (window, x, y))
SDL_FORWARD(void, SDL_free, (void* mem), (mem))
#endif
