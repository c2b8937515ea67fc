/*
 * Implements the single process-wide picture window. g_pictureWindow owns it: ShowPicture frees
 * any earlier window, loads the file into a new one and runs it modally, and ClosePicture frees
 * it. The window reads its picture with QImageReader. Each time it is shown, it sizes itself to
 * the picture and centres on the dialog owner, or else on the primary screen.
 */
#include "PictureWindow.h"

#include "ui_PictureWindow.h"

#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/CrashReporter.h"
#include "platform/Error.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>

namespace tarvik {
namespace {

// reset frees the window, so a pointer taken from currentPictureWindow is no longer valid after
// the next ShowPicture or ClosePicture.
std::unique_ptr<Tform_picture01> g_pictureWindow;

} // namespace

Tform_picture01::Tform_picture01()
    : GuardedEvents<QDialog>(nullptr), m_ui(std::make_unique<Ui::Tform_picture01>()) {
    m_ui->setupUi(this);
    // A dialog frame that stays on top. Of the caption buttons only closing is kept: a modal
    // window the mouse cannot close leaves a person stuck.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    FormCreate();
}

Tform_picture01::~Tform_picture01() = default;

void Tform_picture01::FormCreate() {
    applyFormBackground(*this);
}

void Tform_picture01::FormShow() {
    // Sized before centring, so that rect() already has the picture's size.
    adjustSize();
    centreOnOwner();
    update();
}

void Tform_picture01::showEvent(QShowEvent* event) {
    GuardedEvents<QDialog>::showEvent(event);
    FormShow();
}

void Tform_picture01::centreOnOwner() {
    QRect area;
    // An owner that is this window itself is skipped, since centring on its own frame would not
    // move it.
    if (QWidget* owner = dialogOwner(nullptr); owner && owner != this) {
        area = owner->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // With no owner and no screen the area stays invalid, and the window keeps its place.
    if (area.isValid()) {
        // For example, an owner frame at (100,100) sized 800x600 has its centre at (499,399); a
        // 200x100 window has its rect centre at (99,49), so it moves to (400,350).
        move(area.center() - rect().center());
    }
}

void Tform_picture01::loadPicture(const QString& file) {
    m_pictureFile = file;
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull()) {
        throw Error(QStringLiteral("The picture \"%1\" cannot be read: %2")
                        .arg(QDir::toNativeSeparators(file), reader.errorString()));
    }
    setPicture(image);
}

void Tform_picture01::setPicture(const QImage& image) {
    m_ui->Image->setPixmap(QPixmap::fromImage(image));
    m_ui->Image->adjustSize();
}

QPixmap Tform_picture01::picture() const {
    return m_ui->Image->pixmap();
}

void ShowPicture(const QString& caption, const QString& file) {
    // isFile is false both for a missing path and for a directory.
    if (!QFileInfo(file).isFile()) {
        ShowInfo(QStringLiteral("图片不存在！"));
        return;
    }
    // The earlier window is freed first, so only one exists even while its replacement loads.
    ClosePicture();
    g_pictureWindow = std::make_unique<Tform_picture01>();
    Tform_picture01& window = *g_pictureWindow;
    window.setWindowTitle(caption);
    // If this throws, the new window stays in g_pictureWindow unshown until the next ShowPicture
    // or ClosePicture.
    window.loadPicture(file);
    if (!windowsCanBeShown()) {
        logNotice(
            QStringLiteral("no window can be shown: the picture \"%1\" was not shown").arg(file));
        return;
    }
    window.exec();
}

void ClosePicture() {
    g_pictureWindow.reset();
    // With no application object there is no event queue to process.
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

Tform_picture01* currentPictureWindow() {
    return g_pictureWindow.get();
}

} // namespace tarvik
