/*
 * Opens an SDL window with an OpenGL context, turns SDL's event queue into game input, and
 * switches vsync, full screen and the cursor. Open returns a complete window or null with a
 * message, and the destructor undoes whatever part was built. Pump splits events two ways: input
 * state goes into the ScriptedInput, one-off happenings into the WindowEvents it returns.
 * ApplyCursor sets the lock state that Pump reads, so a change of lock shows in the next Pump.
 */
#include "platform/window/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <stb_image.h>

#include "platform/core/log.h"
#include "platform/input/cursor.h"
#include "platform/window/window_manager.h"

namespace {
constexpr const char* kNoDisplay = "no display to open a window on (is DISPLAY set? run under xvfb-run without one)";

SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }

// Letters, digits and function keys map by offset, so KeyCode must keep each of these runs
// unbroken and in SDL's order: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. Unmapped keys
// give None, which Pump drops.
KeyCode KeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// SDL counts left, middle, right as 1, 2, 3, while the game counts left, right, middle from 0, so
// SDL's 3 becomes 1. Other buttons give -1, which Pump skips.
int ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The window's icon from a PNG; a missing or bad file leaves the system's default icon.
void SetIcon(SDL_Window* window, const std::string& path) {
  if (path.empty()) return;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Log::Write(LogLevel::Info, Str("no window icon: ", path, " cannot be read"));
    return;
  }
  // The surface only borrows the pixels, so they are freed after it. A row is w * 4 bytes because
  // stbi_load was asked for four channels whatever the file holds.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

bool DisplayDriver(const char* driver) {
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Read before the setenv below, which would otherwise look like the user's choice. A driver
  // chosen from outside wins over the offscreen one and skips both display checks.
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (options.offscreen && !driverChosen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Without a display SDL would try each video driver in turn, and the Wayland one prints its
  // own complaint (XDG_RUNTIME_DIR) first; the game's message says what to do.
#ifdef __EMSCRIPTEN__
  const bool noDisplay = !EM_ASM_INT({ return typeof document != 'undefined'; });  // a page has its canvas, node none
#else
  const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
#endif
  if (!options.offscreen && !driverChosen && noDisplay) {
    error = kNoDisplay;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  // SDL can start successfully on a driver that shows nothing. No Window exists yet to shut the
  // subsystem down, so this path does it by hand.
  if (!options.offscreen && !driverChosen && !DisplayDriver(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = kNoDisplay;
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL reads these attributes when it creates the window and its context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  // From here the Window owns the video subsystem: an early return destroys it, and its destructor
  // cleans up, so the failure paths below only set the message.
  std::unique_ptr<Window> w(new Window());
  w->offscreen_ = options.offscreen;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SetIcon(Sdl(w->window_), options.iconPath);
  w->context_ = SDL_GL_CreateContext(Sdl(w->window_));
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // The swap interval belongs to the current context, so this has to follow the context's
  // creation.
  w->SetVsync(options.vsync);
  w->SetFullscreen(options.fullscreen);
  if (!options.offscreen) {
    SDL_StartTextInput();
    w->gamepad_ = std::make_unique<Gamepad>();
  }
  return w;
}

// Also runs on a half-built window from a failed Open, hence the null checks. The context goes
// before its window, and the video subsystem last, balancing the init in Open.
Window::~Window() {
  gamepad_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(Sdl(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
  return Vector2(static_cast<float>(w), static_cast<float>(h));
}

Vector2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  return Vector2(static_cast<float>(w), static_cast<float>(h));
}

// Window coordinates (origin top left, in points) to drawable pixels with the origin bottom left.
Vector2 Window::ToPixels(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(Sdl(window_), &ww, &wh);
  const Vector2 size = drawableSize();
  // With 1280x720 points drawn as 2560x1440 pixels both scales are 2, so the point (100, 50)
  // becomes (200, 1340). A side of zero takes scale 1 instead of dividing by zero.
  const float sx = ww > 0 ? size.x / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? size.y / static_cast<float>(wh) : 1.0f;
  return Vector2(static_cast<float>(x) * sx, size.y - static_cast<float>(y) * sy);
}

WindowEvents Window::Pump(ScriptedInput& input) {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The gamepad sees each event first; one it handles goes no further.
    if (gamepad_ && gamepad_->Handle(e, out.padButtonsDown)) continue;
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focused = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.focused = false;
          // No button or key stays stuck: their releases go to whichever window has the focus.
          for (int b = 0; b < InputFrame::kButtons; ++b) input.PointerUp(b);
          // With the finger forgotten, the next touch can become the pointer; later moves of the
          // old one are ignored.
          finger_.reset();
          for (int k = 1; k < InputFrame::kKeys; ++k) input.KeyUp(static_cast<KeyCode>(k));
        }
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.hidden = true;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const KeyCode key = KeyOf(e.key.keysym.sym);
        if (key == KeyCode::None) break;
        if (e.type == SDL_KEYUP) {
          input.KeyUp(key);
        } else if (!e.key.repeat) {
          // Auto-repeat is filtered out, so a held key appears once in keysDown however long it
          // stays down.
          input.KeyDown(key);
          out.keysDown.push_back(key);
        }
        break;
      }
      case SDL_TEXTINPUT:
        out.text += e.text.text;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
        out.mouseUsed = true;
        if (locked_) {
          // A locked cursor has no useful position, so relative motion is summed from the centre
          // ApplyCursor set. SDL's y grows downwards: a move of 5 down lowers y by 5. The sum is
          // not clamped and may leave the window.
          lockedPointer_ += Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
          input.PointerMove(lockedPointer_);
        } else {
          input.PointerMove(ToPixels(e.motion.x, e.motion.y));
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int b = ButtonOf(e.button.button);
        if (b < 0) break;
        const Vector2 at = locked_ ? lockedPointer_ : ToPixels(e.button.x, e.button.y);
        out.mouseUsed = true;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          input.PointerDown(at, b);
          // Every mapped button reaches the input, but only the left one counts as a pointer press
          // for the loop.
          if (b == 0) out.pointerDowns.push_back(at);
        } else {
          // Moving first makes the button come up at the release point, even when no motion event
          // reported it.
          input.PointerMove(at);
          input.PointerUp(b);
          if (b == 0) out.pointerUps.push_back(at);
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        input.Scroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // A second finger never takes the first one's drag or press over.
        const int64_t id = e.tfinger.fingerId;
        // A touch is refused while another finger is held, and moves and lifts count only from the
        // held one. If finger 8 lands while 7 is down, it stays ignored after 7 lifts, until it
        // touches anew.
        if (e.type == SDL_FINGERDOWN ? finger_.has_value() : finger_ != id) break;
        const Vector2 size = drawableSize();
        // Finger positions run from 0 to 1 from the top left: (0.25, 0.25) on 800x600 pixels
        // becomes (200, 450).
        const Vector2 at(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
        if (e.type == SDL_FINGERDOWN) {
          finger_ = id;
          input.PointerDown(at, 0);
          out.pointerDowns.push_back(at);
        } else if (e.type == SDL_FINGERMOTION) {
          input.PointerMove(at);
        } else {
          finger_.reset();
          input.PointerMove(at);
          input.PointerUp(0);
          out.pointerUps.push_back(at);
        }
        break;
      }
      default:
        break;
    }
  }
  // Set once the queue is drained, so a resize handled in this call is already included.
  input.SetScreenSize(drawableSize());
  return out;
}

void Window::Present() { SDL_GL_SwapWindow(Sdl(window_)); }

void Window::SetFullscreen(bool on) {
  // Asking twice for full screen must stop here, or the saved windowed place and size would be
  // overwritten by the full-screen ones.
  if (offscreen_ || on == fullscreen_) return;
  SDL_Window* w = Sdl(window_);
  if (on) {
    SDL_GetWindowPosition(w, &windowedX_, &windowedY_);
    SDL_GetWindowSize(w, &windowedW_, &windowedH_);
    // Decided on entry and kept until full screen ends, so leaving undoes the same method that
    // entering used.
    coveringByHand_ = !HasFullscreenWindowManager(window_);
  }
  if (coveringByHand_) {
    // Nobody answers SDL's full-screen request: cover the display with a borderless window.
    SDL_Rect bounds{windowedX_, windowedY_, windowedW_, windowedH_};
    // The bounds start as the saved windowed rectangle, which is what leaving restores; entering
    // replaces them with the display's. A failed index lookup is negative and falls back to
    // display 0.
    if (on) SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &bounds);
    SDL_SetWindowBordered(w, on ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
  } else if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    // Returning before fullscreen_ changes lets a caller see the refusal through fullscreen().
    Log::Write(LogLevel::Warning, std::string("cannot switch to full screen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  if (!on) coveringByHand_ = false;
}

void Window::SetVsync(bool on) {
  if (offscreen_) return;
  // A failure matters only when turning vsync on; a failed switch-off passes silently.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) {
    Log::Write(LogLevel::Info, "vsync is not available; the frame rate is held by the loop alone");
  }
}

Vector2 Window::stick() const { return gamepad_ ? gamepad_->stick() : Vector2(0.0f); }

void Window::ApplyCursor() {
  if (offscreen_) return;
  const CursorLockMode mode = Cursor::lockState();
  const bool lock = mode == CursorLockMode::Locked;
  // Acts only on a change, because each pass puts the locked pointer back at the centre, (640,
  // 360) on a 1280x720 drawable; doing so every call would wipe the summed motion.
  if (lock != locked_) {
    locked_ = lock;
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    lockedPointer_ = drawableSize() * 0.5f;
  }
  SDL_SetWindowGrab(Sdl(window_), mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
  // Relative mode hides the cursor by itself, so the game's visibility wish applies only while
  // unlocked.
  if (!lock) SDL_ShowCursor(Cursor::visible() ? SDL_ENABLE : SDL_DISABLE);
}
