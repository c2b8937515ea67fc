// The input layer's windows, for screenshots (platform/Screenshots.h).
#pragma once

namespace tarvik {

// Registers the picture window, the progress bar and the form frame, each with sample
// content.
void registerFormScreenshots();

} // namespace tarvik
