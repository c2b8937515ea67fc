// The earlier build's start and stop, and its single export in the two-argument form: there
// is no host window for error reports.
#include "host/LibraryLife.h"
#include "platform/Edition.h"

namespace tarvik {
namespace {

// Before every other start step of this library: each place that differs asks the edition.
__attribute__((constructor(101))) void chooseEarlyEdition() {
    setCurrentEdition(Edition::Early);
}

__attribute__((constructor)) void onLibraryLoad() {
    startLibrary();
}

// Runs at process exit, as the library is linked nodelete.
__attribute__((destructor)) void onLibraryUnload() {
    stopLibrary();
}

} // namespace
} // namespace tarvik

// The manager's interface is the one of tarvik_early.h: the same slots as the main build's,
// only slot 5 takes the editor callback, which the manager converts itself.
extern "C" __attribute__((visibility("default"))) void GetPrjMgr(IPrjMgr** manager,
                                                                 void* appWindow) {
    tarvik::connectHost(manager, appWindow, nullptr);
}
