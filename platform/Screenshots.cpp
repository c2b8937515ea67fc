#include "Screenshots.h"

#include "AtomicFile.h"
#include "CrashReporter.h"
#include "Error.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace tarvik {
namespace {

std::vector<ScreenshotWindow>& registry() {
    static std::vector<ScreenshotWindow> windows;
    return windows;
}

} // namespace

void registerScreenshotWindow(const QString& name, ScreenshotMaker make) {
    for (ScreenshotWindow& window : registry()) {
        if (window.name == name) {
            window.make = std::move(make);
            return;
        }
    }
    registry().push_back({name, std::move(make)});
}

const std::vector<ScreenshotWindow>& screenshotWindows() {
    return registry();
}

QImage renderWindow(QWidget& window) {
    // Shown, but not on a screen: layouts, polish and show handlers run as for a person.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    window.hide();
    return image;
}

int renderScreenshots(const QString& folder) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw Error(QStringLiteral("Windows can only be drawn in a widget application"));
    }
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        throw Error(QStringLiteral("The folder \"%1\" cannot be made").arg(folder));
    }
    int written = 0;
    for (const ScreenshotWindow& entry : registry()) {
        try {
            std::unique_ptr<QWidget> window = entry.make();
            if (!window) {
                throw Error(QStringLiteral("No window was made"));
            }
            QImage image = renderWindow(*window);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (image.isNull() || !image.save(&buffer, "PNG")) {
                throw Error(QStringLiteral("The window could not be drawn"));
            }
            saveFileAtomically(QDir(folder).filePath(entry.name + QStringLiteral(".png")), png);
            ++written;
        } catch (...) {
            reportException(std::current_exception(),
                            QStringLiteral("Screenshot of ") + entry.name);
        }
    }
    return written;
}

} // namespace tarvik
