// The windows a reviewer can see without a display: each layer registers its windows, each
// with a maker that builds it filled with sample content, and renderScreenshots draws them
// all into PNG files.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QImage;
class QWidget;

namespace tarvik {

// Builds the window with sample content, not shown (never run modally); the caller owns it.
using ScreenshotMaker = std::function<std::unique_ptr<QWidget>()>;

struct ScreenshotWindow {
    QString name; // the window's class name; the file is name + ".png"
    ScreenshotMaker make;
};

// Adds the window, or replaces the maker of a window already registered under name.
void registerScreenshotWindow(const QString& name, ScreenshotMaker make);
// The registered windows, in the order they were first registered.
const std::vector<ScreenshotWindow>& screenshotWindows();

// Draws one window, laid out at its own size but never put on a screen, with a plain frame
// showing its caption unless the window is frameless.
QImage renderWindow(QWidget& window);

// Builds every registered window and writes folder/<name>.png (the folder is made when
// missing; each file is replaced atomically). A window whose maker or drawing fails is
// reported to the crash reporter and left out. Returns the number of files written; raises an
// Error when there is no widget application or the folder cannot be made.
int renderScreenshots(const QString& folder);

} // namespace tarvik
