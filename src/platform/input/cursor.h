#pragma once
// The pointer cursor as the game asks for it. The window applies the state every frame
// (confines or captures the pointer, shows or hides it); headless it is only recorded.
enum class CursorLockMode {
  None,      // free to leave the window
  Locked,    // held at the window's centre, only movement is reported
  Confined,  // kept inside the window
};

struct Cursor {
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
  static bool visible();
  static void SetVisible(bool visible);
};
