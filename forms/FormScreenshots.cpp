/*
 * Registers named factories that build input windows with sample content for screenshots. Each
 * module form is made on a fresh item of its kind, loaded from defaults and then changed by a
 * small lambda. The item is handed to the form as CalcObj, and a show event is sent so the form
 * fills itself without being shown. The earlier build's forms are made while a ScopedEdition holds
 * the early edition, so every edition check during construction and filling sees that build.
 */
#include "FormScreenshots.h"

#include "EarlySteelBracketForm.h"
#include "EarlySteelJoinForm.h"
#include "EarlySteelStableForm.h"
#include "KxForm.h"
#include "LatticeForm.h"
#include "PictureWindow.h"
#include "ProgressBarView.h"
#include "SteelBracketForm.h"
#include "SteelJoinForm.h"
#include "SteelStableForm.h"

#include "modules/ItemFactory.h"
#include "modules/Lattice.h"
#include "modules/LatticeCalc.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "modules/SteelJoin.h"
#include "modules/SteelStable.h"
#include "modules/SteelStableCalc.h"
#include "output/util/Folders.h"
#include "platform/Edition.h"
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
    // The sketch path lies under the product folder; the picture is loaded only when that file
    // exists.
    QString sketch = ProductFolder() + QStringLiteral("Bmp/Lattice/双肢柱（缀条）.JPG");
    if (QFileInfo(sketch).isFile()) {
        window->setWindowTitle(QStringLiteral("柱截面示意图"));
        window->loadPicture(sketch);
        return window;
    }
    // The image is 385 by 337 pixels. The rectangle starts at 60,40 and is 265 by 257, so it ends
    // at 325,297 and leaves margins of 60 on the right and 40 at the bottom.
    QImage image(385, 337, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawRect(60, 40, 265, 257);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("sketch"));
    // The painter is ended before the image is handed on, so all drawing is finished in it.
    painter.end();
    window->setPicture(image);
    return window;
}

// A module form on an item of its kind from the item's defaults, changed by `adjust` (which
// receives the item's own class): the form owns the item.
template <class Form, class Item, class Adjust>
std::unique_ptr<QWidget> formOnItem(ItemKind kind, Adjust adjust) {
    auto form = std::make_unique<Form>();
    // CreateModuleItem returns the base class. adjust runs only when the cast to Item succeeds;
    // otherwise the item keeps its plain defaults.
    std::unique_ptr<TKxObj> item = CreateModuleItem(kind);
    // Defaults are loaded first, so adjust changes the loaded values and is not overwritten by
    // them.
    item->LoadDefaults();
    if (auto* typed = qobject_cast<Item*>(item.get())) {
        adjust(*typed);
    }
    // The form becomes the item's Qt parent before the unique_ptr lets go, so the item is deleted
    // with the form and nothing else deletes it.
    item->setParent(form.get());
    form->CalcObj = item.release();
    // The window is drawn without being shown, so its show handling runs here.
    QShowEvent shown;
    QCoreApplication::sendEvent(form.get(), &shown);
    return form;
}

// The rebar support form with both members made of the kind given.
std::unique_ptr<QWidget> makeSteelBracketForm(int sectionKind) {
    return formOnItem<TFm_SteelBracket, TSteelBracket>(ItemKind::SteelBracket,
                                                       [sectionKind](TSteelBracket& bracket) {
                                                           bracket.setSc1(sectionKind);
                                                           bracket.setSc2(sectionKind);
                                                           // Only tube sections also get R1 to R4 set, to 50,
                                                           // 60, 50 and 60; other section kinds keep the
                                                           // defaults' values.
                                                           if (sectionKind == kSectionTube) {
                                                               bracket.setR1(50);
                                                               bracket.setR2(60);
                                                               bracket.setR3(50);
                                                               bracket.setR4(60);
                                                           }
                                                       });
}

// The steel member form of the bearing type given.
std::unique_ptr<QWidget> makeSteelStableForm(int bearType) {
    // Only BearType changes; every other input keeps the default.
    return formOnItem<Tfm_SteelStable, TSteelStable>(
        ItemKind::SteelStable, [bearType](TSteelStable& member) { member.BearType = bearType; });
}

// The lattice column form with the arrangement given, laced with bars.
std::unique_ptr<QWidget> makeLatticeForm(int arrangement) {
    // Called with kTwoChannels, kThreeTubes and kFourAngles below; the lacing is the same in all
    // three.
    return formOnItem<TFrmLattice, TLattice>(ItemKind::Lattice, [arrangement](TLattice& lattice) {
        lattice.bt = arrangement;
        lattice.zt = kLacingBars;
    });
}

// The steel connection form with the connection family given.
std::unique_ptr<QWidget> makeSteelJoinForm(uint8_t connectType) {
    // Called with kJoinWelded and kJoinFastened below.
    return formOnItem<Tfm_SteelJoin, TSteelJoin>(
        ItemKind::SteelJoin, [connectType](TSteelJoin& join) { join.connectType = connectType; });
}

// The earlier build's forms, made as that build makes them.
std::unique_ptr<QWidget> makeEarlySteelBracketForm() {
    // The guard holds the early edition until the return, after formOnItem has built the form and
    // sent its show event. Construction and filling therefore both see the early build.
    ScopedEdition early(Edition::Early);
    // The adjust is empty, so the early bracket form is shot on the plain defaults.
    return formOnItem<early::TFm_SteelBracket, TSteelBracket>(ItemKind::SteelBracket,
                                                              [](TSteelBracket&) {});
}
std::unique_ptr<QWidget> makeEarlySteelStableForm() {
    ScopedEdition early(Edition::Early);
    // The early member form is shot only with the compression bearing type.
    return formOnItem<early::Tfm_SteelStable, TSteelStable>(
        ItemKind::SteelStable, [](TSteelStable& member) { member.BearType = kBearCompression; });
}
std::unique_ptr<QWidget> makeEarlySteelJoinForm() {
    ScopedEdition early(Edition::Early);
    return formOnItem<early::Tfm_SteelJoin, TSteelJoin>(
        ItemKind::SteelJoin, [](TSteelJoin& join) { join.connectType = kJoinWelded; });
}

} // namespace

// Each name keys one factory. Several names share a form class and differ only in the sample item,
// e.g. "TFm_SteelBracket" and "TFm_SteelBracket_tubes" differ only in the section kind.
void registerFormScreenshots() {
    registerScreenshotWindow(QStringLiteral("Tform_picture01"), &makeSamplePictureWindow);
    registerScreenshotWindow(QStringLiteral("TFmJdt"), [] { return makeProgressBarWindow(40); });
    // The form frame is made bare, with no item.
    registerScreenshotWindow(QStringLiteral("TFm_KxForm"),
                             [] { return std::make_unique<TFm_KxForm>(); });
    registerScreenshotWindow(QStringLiteral("TFm_SteelBracket"),
                             [] { return makeSteelBracketForm(kSectionIBeam); });
    registerScreenshotWindow(QStringLiteral("TFm_SteelBracket_tubes"),
                             [] { return makeSteelBracketForm(kSectionTube); });
    registerScreenshotWindow(QStringLiteral("Tfm_SteelStable_bending"),
                             [] { return makeSteelStableForm(kBearBending); });
    registerScreenshotWindow(QStringLiteral("Tfm_SteelStable_axial"),
                             [] { return makeSteelStableForm(kBearCompression); });
    registerScreenshotWindow(QStringLiteral("TFrmLattice"),
                             [] { return makeLatticeForm(kTwoChannels); });
    registerScreenshotWindow(QStringLiteral("TFrmLattice_three"),
                             [] { return makeLatticeForm(kThreeTubes); });
    registerScreenshotWindow(QStringLiteral("TFrmLattice_four"),
                             [] { return makeLatticeForm(kFourAngles); });
    registerScreenshotWindow(QStringLiteral("Tfm_SteelJoin"),
                             [] { return makeSteelJoinForm(kJoinWelded); });
    registerScreenshotWindow(QStringLiteral("Tfm_SteelJoin_fasteners"),
                             [] { return makeSteelJoinForm(kJoinFastened); });
    // The early forms are registered as plain functions, and each one sets its own edition.
    registerScreenshotWindow(QStringLiteral("TFm_SteelBracket_early"), &makeEarlySteelBracketForm);
    registerScreenshotWindow(QStringLiteral("Tfm_SteelStable_early"), &makeEarlySteelStableForm);
    registerScreenshotWindow(QStringLiteral("Tfm_SteelJoin_early"), &makeEarlySteelJoinForm);
}

} // namespace tarvik
