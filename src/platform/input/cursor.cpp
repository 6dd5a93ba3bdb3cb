/*
 * Holds the requested lock mode and visibility in two process-wide variables, starting unlocked
 * and visible, behind plain accessors.
 */
#include "platform/input/cursor.h"

namespace {
CursorLockMode g_lockState = CursorLockMode::None;
bool g_visible = true;
}  // namespace

CursorLockMode Cursor::lockState() { return g_lockState; }
void Cursor::SetLockState(CursorLockMode mode) { g_lockState = mode; }
bool Cursor::visible() { return g_visible; }
void Cursor::SetVisible(bool visible) { g_visible = visible; }
