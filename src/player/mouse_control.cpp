/*
 * Destroys the whole game object on a press, not just this behaviour.
 */
#include "player/mouse_control.h"

#include "platform/core/engine.h"

void MouseControl::OnMouseDown() { Destroy(gameObject()); }
