// The input layer's windows, for screenshots (platform/Screenshots.h).
#pragma once

namespace tarvik {

// Registers the picture window and the progress bar, each with sample content.
void registerFormScreenshots();

} // namespace tarvik
