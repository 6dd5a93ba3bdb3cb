#include "platform/window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <dlfcn.h>

namespace {
// The three libX11 calls asked for here, found in the library SDL's X11 driver works with. The
// game does not link it: every command, headless ones too, would bind it and the five libraries
// under it when it starts. Null members: it could not be found.
struct X11Calls {
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XFree) free = nullptr;
};

const X11Calls& Calls() {
  static const X11Calls calls = [] {
    X11Calls c;
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return c;
    c.internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(lib, "XInternAtom"));
    c.getWindowProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(lib, "XGetWindowProperty"));
    c.free = reinterpret_cast<decltype(&XFree)>(dlsym(lib, "XFree"));
    return c;
  }();
  return calls;
}
}  // namespace
#endif

bool HasFullscreenWindowManager(void* sdlWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
#ifndef SDL_VIDEO_DRIVER_X11
  // Without X11 (the browser) full screen is the system's own to grant.
  (void)info;
  (void)sdlWindow;
  return true;
#else
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11) return true;
  const X11Calls& x11 = Calls();
  if (!x11.internAtom || !x11.getWindowProperty || !x11.free) return true;  // SDL's own request, as elsewhere
  Display* display = info.info.x11.display;
  // An EWMH window manager names its check window on the root window.
  const Atom check = x11.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = x11.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                           &format, &count, &after, &data);
  const bool found = status == Success && data && count == 1;
  if (data) x11.free(data);
  return found;
#endif
}
