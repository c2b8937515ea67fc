#include "QtApplication.h"

#include "Error.h"
#include "Typefaces.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>

namespace tarvik {
namespace {

// The platform plug-ins Qt is to try, in order: the one the environment names (or the one for
// the session's display), then offscreen. Qt ends the process when no platform starts, and
// an unreachable display or a missing platform plug-in must cost the windows, not the host.
QByteArray platformCandidates() {
    QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            chosen = "wayland;xcb";
        } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            chosen = "xcb";
        }
    }
    for (const QByteArray& entry : chosen.split(';')) {
        if (entry.split(':').constFirst().trimmed().toLower() == "offscreen") {
            return chosen;
        }
    }
    return chosen.isEmpty() ? QByteArray("offscreen") : chosen + ";offscreen";
}

bool g_pluginMadeApplication = false;

} // namespace

bool pluginMadeQtApplication() {
    return g_pluginMadeApplication && QCoreApplication::instance();
}

bool ensureQtApplication() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(existing)) {
            throw Error(QStringLiteral(
                "The host's Qt application object is not a QApplication; the plug-in's forms "
                "and reports need one"));
        }
        useRenderingFaces();
        return false;
    }
    // Given as an argument, so that the host's environment stays as it was. QApplication keeps
    // references to argc and argv for its whole life.
    static QByteArray platforms = platformCandidates();
    static int argc = 3;
    static char name[] = "tarvik";
    static char platformOption[] = "-platform";
    static char* argv[] = {name, platformOption, platforms.data(), nullptr};
    new QApplication(argc, argv);
    g_pluginMadeApplication = true;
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
