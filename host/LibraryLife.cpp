#include "LibraryLife.h"

#include "Boundary.h"
#include "HostLink.h"
#include "KxObjAdapter.h"

#include "forms/ProgressBarView.h"
#include "framework/ProjectInfo.h"
#include "modules/Dm.h"
#include "output/office/OfficeDocuments.h"
#include "output/util/Folders.h"
#include "output/util/OfficeOutput.h"
#include "output/util/TypeIds.h"
#include "platform/CrashReporter.h"
#include "platform/Edition.h"
#include "platform/QtApplication.h"
#include "platform/QtDialogs.h"

#include <cstdio>

namespace tarvik {
namespace {

TKxObjAdapter* g_manager = nullptr;
CrashReporter* g_crashReporter = nullptr;
TExceptObj* g_notificationHolder = nullptr;

} // namespace

void startLibrary() {
    // First, as the configuration is read from the folders. Without its own folder an installed
    // copy still starts; each write then says what failed.
    initFolders();
    std::exception_ptr folderFailure;
    try {
        prepareFolders();
    } catch (...) {
        folderFailure = std::current_exception();
    }
    try {
        resetProjectInfo();
        installOfficeHandOff();
        installOfficeExports();
        initTypeIds();
        installProgressBarView();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik: the plug-in could not start: %s\n", e.what());
    }
    // Without its database the plug-in still loads; the failure is reported once the crash
    // reporter exists, and every lookup then fails as a query would.
    std::exception_ptr databaseFailure;
    try {
        CreateDm(DatabaseFileName());
    } catch (...) {
        databaseFailure = std::current_exception();
    }
    // The earlier build has no crash reporter and forwards nothing; what its guards catch is
    // still only logged, so the reporter here keeps the log and notifies no one.
    g_crashReporter = new CrashReporter;
    g_crashReporter->setLogFile(TmpFolder() + QStringLiteral("tarvik-error.log"));
    setCrashReporter(g_crashReporter);
    if (!isEarlyBuild()) {
        g_notificationHolder = new TExceptObj;
        g_crashReporter->setNotification(
            [](const CrashRecord& record) { g_notificationHolder->OnExceptionNotify(record); });
    }
    if (databaseFailure) {
        reportException(databaseFailure, QStringLiteral("Library load"));
    }
    if (folderFailure) {
        reportException(folderFailure, QStringLiteral("Library load"));
    }
}

void stopLibrary() {
    delete g_manager;
    g_manager = nullptr;
    DestroyDm();
    setCrashReporter(nullptr);
    delete g_crashReporter;
    g_crashReporter = nullptr;
    delete g_notificationHolder;
    g_notificationHolder = nullptr;
    setHostWindow(nullptr);
    // The application object the plug-in may have made is left alone: at process exit Qt's
    // own globals are gone before this runs, and deleting it then crashes.
}

void connectHost(IPrjMgr** manager, void* appWindow, THostWindow* window) {
    if (manager) {
        *manager = nullptr;
    }
    guardedVoid("GetPrjMgr", [&] {
        // First, so that a failure to start reaches this call's host window.
        setHostWindow(window);
        ensureQtApplication();
        setHostApplicationWindow(appWindow);
        installWindowServices();
        loadApplicationIcon(TmpFolder() + QStringLiteral("main.ico"));
        if (!g_manager) {
            g_manager = new TKxObjAdapter(typeIds());
        }
        if (manager) {
            *manager = g_manager;
        }
    });
}

} // namespace tarvik
