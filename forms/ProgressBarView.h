// The progress window's look: a borderless 341 × 29 bar that stays on top.
#pragma once

#include "framework/ProgressWindow.h"

#include <memory>

class QWidget;

namespace tarvik {

// Makes every progress window show itself through a bar window; without a widget application
// (a host with no Qt widgets) windows stay invisible.
void installProgressBarView();

// A bar window standing at percent, not shown: what a person sees mid-way through an action.
std::unique_ptr<QWidget> makeProgressBarWindow(int percent);

} // namespace tarvik
