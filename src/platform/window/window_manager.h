#pragma once
// Whether a window manager that handles full screen requests looks after `sdlWindow`. Under X11
// without one (a bare Xvfb, a kiosk), SDL's full-screen request goes unanswered: SDL reports the
// desktop's size while the window keeps its own, so the window covers the screen by itself.
// Other systems always have one.
bool HasFullscreenWindowManager(void* sdlWindow);
