#include "Desktop.h"

#include "QtDialogs.h"

#include <QDesktopServices>
#include <QUrl>

namespace tarvik {

bool openWithDesktop(const QString& path) {
    return windowsCanBeShown() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarvik
