#include "Screenshots.h"

#include "AtomicFile.h"
#include "CrashReporter.h"
#include "Error.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace tarvik {
namespace {

std::vector<ScreenshotWindow>& registry() {
    static std::vector<ScreenshotWindow> windows;
    return windows;
}

// Offscreen there is no window manager to draw a frame; a plain one with the caption stands in,
// so a reviewer sees the window's caption too.
QImage framed(const QImage& client, const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return client;
    }
    constexpr int kBorder = 1;
    constexpr int kTitleHeight = 24;
    QImage image(client.width() + 2 * kBorder, client.height() + kTitleHeight + kBorder,
                 QImage::Format_RGB32);
    image.fill(QColor(96, 96, 96));
    QPainter painter(&image);
    const QRect title(kBorder, 0, client.width(), kTitleHeight);
    painter.fillRect(title, QColor(54, 92, 150));
    painter.setPen(Qt::white);
    painter.setFont(window.font());
    painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawImage(kBorder, kTitleHeight, client);
    return image;
}

// The offscreen platform says on every window shown that it cannot do what a window manager
// does; that is no news to someone taking screenshots.
QtMessageHandler g_previousHandler = nullptr;
void quietOffscreenHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
    }
}

struct QuietOffscreenWarnings {
    QuietOffscreenWarnings() { g_previousHandler = qInstallMessageHandler(&quietOffscreenHandler); }
    ~QuietOffscreenWarnings() { qInstallMessageHandler(g_previousHandler); }
};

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
    QImage image = framed(window.grab().toImage(), window);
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
    QuietOffscreenWarnings quiet;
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
