// The main build's start and stop, and its single export.
#include "LibraryLife.h"

#include <tarvik/tarvik.h>

namespace tarvik {
namespace {

__attribute__((constructor)) void onLibraryLoad() {
    startLibrary();
}

// The library is never unloaded before the process ends (it is linked nodelete), so this runs
// at process exit, after the host's exit handlers and static destructors.
__attribute__((destructor)) void onLibraryUnload() {
    stopLibrary();
}

} // namespace
} // namespace tarvik

extern "C" __attribute__((visibility("default"))) void GetPrjMgr(IPrjMgr** manager, void* appWindow,
                                                                 THostWindow* hostWindow) {
    tarvik::connectHost(manager, appWindow, hostWindow);
}
