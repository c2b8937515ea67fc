// The library's start and stop and the work of its export, shared by the two builds: each
// build's own entry (LibraryEntry.cpp, earlybuild/EarlyLibraryEntry.cpp) only chooses the
// edition and the export's form.
#pragma once

#include <tarvik/tarvik.h>

namespace tarvik {

// Process attach: folders, configuration, database, and the error boundary's reporter.
void startLibrary();
// Process detach: the manager and what the start made.
void stopLibrary();
// The export: ties the plug-in's windows to appWindow, makes hostWindow the receiver of error
// reports (the earlier build has none and passes null) and stores the manager, made on the
// first call, in *manager (null when the plug-in cannot start; a null manager is ignored).
void connectHost(IPrjMgr** manager, void* appWindow, THostWindow* hostWindow);

} // namespace tarvik
