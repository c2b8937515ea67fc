// The Qt application object the plug-in's documents and windows need. A Qt host has one; for
// any other host the plug-in makes its own, offscreen when no display can be reached.
#pragma once

#include <QString>

namespace tarvik {

// Makes sure a widget application object exists, and that the plug-in's documents are drawn in
// their rendering faces (Typefaces.h); returns true when this call created it. An object made
// here lives until the process ends. Raises an Error when the host's own application object is
// not a widget application: the plug-in's forms and documents would end the process on first
// use.
bool ensureQtApplication();
// Whether the application object is the plug-in's own (made by ensureQtApplication) rather
// than the host's.
bool pluginMadeQtApplication();

} // namespace tarvik

namespace tarvik {

// The host's application window (a QWidget* from a Qt host, or null); the plug-in's windows
// belong to it.
void setHostApplicationWindow(void* window);
void* hostApplicationWindow();

// Makes the icon file the application's window icon; a missing or unreadable file leaves the
// icon as it is. Returns whether the icon changed.
bool loadApplicationIcon(const QString& path);

} // namespace tarvik
