#include "Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace tarvik {

bool hasDesktop() {
    if (!QGuiApplication::instance()) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool openWithDesktop(const QString& path) {
    return hasDesktop() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarvik
