#include "platform/window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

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
  Display* display = info.info.x11.display;
  // An EWMH window manager names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  const bool found = status == Success && data && count == 1;
  if (data) XFree(data);
  return found;
#endif
}
