#pragma once

#include "engine/input.h"
#include "engine/renderer.h"

// The pointer counts only over the view of a real window: a panel updated with no window (a
// test, a headless run) or with the pointer on a letterbox bar must not click anything.
inline bool pointer_in_view() { return Renderer::has_window() && Input::mouse_in_view(); }
