#include "FormScreenshots.h"

#include "KxForm.h"
#include "PictureWindow.h"
#include "ProgressBarView.h"

#include "output/util/Folders.h"
#include "platform/Screenshots.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace tarvik {
namespace {

// The lattice column form's first sketch; a drawn stand-in where the host folder has none.
std::unique_ptr<QWidget> makeSamplePictureWindow() {
    auto window = std::make_unique<Tform_picture01>();
    QString sketch = ProductFolder() + QStringLiteral("Bmp/Lattice/双肢柱（缀条）.JPG");
    if (QFileInfo(sketch).isFile()) {
        window->setWindowTitle(QStringLiteral("柱截面示意图"));
        window->loadPicture(sketch);
        return window;
    }
    QImage image(385, 337, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawRect(60, 40, 265, 257);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("sketch"));
    painter.end();
    window->setPicture(image);
    return window;
}

} // namespace

void registerFormScreenshots() {
    registerScreenshotWindow(QStringLiteral("Tform_picture01"), &makeSamplePictureWindow);
    registerScreenshotWindow(QStringLiteral("TFmJdt"), [] { return makeProgressBarWindow(40); });
    registerScreenshotWindow(QStringLiteral("TFm_KxForm"),
                             [] { return std::make_unique<TFm_KxForm>(); });
}

} // namespace tarvik
