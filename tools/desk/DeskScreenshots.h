// The desktop host's windows for screenshots (platform/Screenshots.h): the main window with a
// sample project and the project-information dialog with the sample information.
#pragma once

namespace tarvik::hostlib {
class HostConfig;
class Plugin;
} // namespace tarvik::hostlib

namespace tarvik::desk {

// The plug-in and the configuration must outlive the drawing.
void registerDeskScreenshots(hostlib::Plugin& plugin, const hostlib::HostConfig& config);

} // namespace tarvik::desk
