// The progress window's look: a borderless 341 × 29 bar that stays on top.
#pragma once

#include "framework/ProgressWindow.h"

namespace tarvik {

// Makes every progress window show itself through a bar window; without a widget application
// (a host with no Qt widgets) windows stay invisible.
void installProgressBarView();

} // namespace tarvik
