// The schematic picture window: shows one picture file, such as a cross-section sketch, for a
// module form. One window exists per process at most; it stays allocated after the person
// closes it, until the next ShowPicture or ClosePicture frees it.
#pragma once

#include "platform/Guard.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

namespace Ui {
class Tform_picture01;
}

namespace tarvik {

class Tform_picture01 final : public GuardedEvents<QDialog> {
    Q_OBJECT

public:
    // A window with no owner: it belongs to no form, so freeing a form never frees it.
    Tform_picture01();
    ~Tform_picture01() override;

    // Loads the picture into the picture box and remembers the file; raises an Error naming
    // the file when it cannot be read as a picture (the picture box then keeps its picture).
    void loadPicture(const QString& file);
    const QString& pictureFile() const { return m_pictureFile; }
    // Shows a picture that comes from no file.
    void setPicture(const QImage& image);
    // What the picture box shows.
    QPixmap picture() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void centreOnOwner();

    std::unique_ptr<Ui::Tform_picture01> m_ui;
    QString m_pictureFile;
};

// Shows the picture file in a fresh picture window, captioned caption, modally. A missing file
// shows "图片不存在！" and opens no window; a file that is no picture raises an Error. Where no
// window can be shown (headless) the window is made and loaded but not shown, so nothing waits.
void ShowPicture(const QString& caption, const QString& file);
// Frees the current picture window, if any.
void ClosePicture();
// The current picture window; null when none exists.
Tform_picture01* currentPictureWindow();

} // namespace tarvik
