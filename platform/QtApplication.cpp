#include "QtApplication.h"

#include "Typefaces.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>

#include <cstdlib>

namespace tarvik {
namespace {} // namespace

bool ensureQtApplication() {
    if (QCoreApplication::instance()) {
        useRenderingFaces();
        return false;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "tarvik";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    useRenderingFaces();
    return true;
}

} // namespace tarvik

namespace tarvik {
namespace {

void* g_hostApplicationWindow = nullptr;

} // namespace

void setHostApplicationWindow(void* window) {
    g_hostApplicationWindow = window;
}
void* hostApplicationWindow() {
    return g_hostApplicationWindow;
}

bool loadApplicationIcon(const QString& path) {
    if (!QGuiApplication::instance() || !QFileInfo::exists(path)) {
        return false;
    }
    QIcon icon(path);
    if (icon.isNull() || icon.availableSizes().isEmpty()) {
        return false;
    }
    QGuiApplication::setWindowIcon(icon);
    return true;
}

} // namespace tarvik
