#include "FormScreenshots.h"

#include "KxForm.h"
#include "PictureWindow.h"
#include "ProgressBarView.h"
#include "SteelBracketForm.h"
#include "SteelJoinForm.h"

#include "modules/ItemFactory.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "modules/SteelJoin.h"
#include "output/util/Folders.h"
#include "platform/Screenshots.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QShowEvent>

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

// The rebar support form on an item from its defaults, with both members made of the kind
// given: the form owns the item.
std::unique_ptr<QWidget> makeSteelBracketForm(int sectionKind) {
    auto form = std::make_unique<TFm_SteelBracket>();
    std::unique_ptr<TKxObj> item = CreateModuleItem(ItemKind::SteelBracket);
    item->LoadDefaults();
    if (auto* bracket = qobject_cast<TSteelBracket*>(item.get())) {
        bracket->setSc1(sectionKind);
        bracket->setSc2(sectionKind);
        if (sectionKind == kSectionTube) {
            bracket->setR1(50);
            bracket->setR2(60);
            bracket->setR3(50);
            bracket->setR4(60);
        }
    }
    item->setParent(form.get());
    form->CalcObj = item.release();
    // The window is drawn without being shown, so its show handling runs here.
    QShowEvent shown;
    QCoreApplication::sendEvent(form.get(), &shown);
    return form;
}

// The steel connection form on an item from its defaults, with the family given.
std::unique_ptr<QWidget> makeSteelJoinForm(uint8_t connectType) {
    auto form = std::make_unique<Tfm_SteelJoin>();
    std::unique_ptr<TKxObj> item = CreateModuleItem(ItemKind::SteelJoin);
    item->LoadDefaults();
    if (auto* join = qobject_cast<TSteelJoin*>(item.get())) {
        join->connectType = connectType;
    }
    item->setParent(form.get());
    form->CalcObj = item.release();
    QShowEvent shown;
    QCoreApplication::sendEvent(form.get(), &shown);
    return form;
}

} // namespace

void registerFormScreenshots() {
    registerScreenshotWindow(QStringLiteral("Tform_picture01"), &makeSamplePictureWindow);
    registerScreenshotWindow(QStringLiteral("TFmJdt"), [] { return makeProgressBarWindow(40); });
    registerScreenshotWindow(QStringLiteral("TFm_KxForm"),
                             [] { return std::make_unique<TFm_KxForm>(); });
    registerScreenshotWindow(QStringLiteral("TFm_SteelBracket"),
                             [] { return makeSteelBracketForm(kSectionIBeam); });
    registerScreenshotWindow(QStringLiteral("TFm_SteelBracket_tubes"),
                             [] { return makeSteelBracketForm(kSectionTube); });
    registerScreenshotWindow(QStringLiteral("Tfm_SteelJoin"),
                             [] { return makeSteelJoinForm(kJoinWelded); });
    registerScreenshotWindow(QStringLiteral("Tfm_SteelJoin_fasteners"),
                             [] { return makeSteelJoinForm(kJoinFastened); });
}

} // namespace tarvik
