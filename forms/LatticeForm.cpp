/*
 * The lattice-column input form. It puts its panel into the frame's client area, configures each
 * numeric edit from kEditFields and fills the two section lists from database queries. The chosen
 * limb arrangement decides which inputs are enabled and which lacings are offered, and the lacing
 * choice switches between the batten and lacing-bar inputs. ObjectToForm and FormToObject move
 * values between the controls and the TLattice item through the same table, comparing snapshots of
 * the shown inputs to set DataChanged. Confirming and the report add range and tube-wall checks,
 * and KeepOpen makes the next close request be refused once.
 */
#include "LatticeForm.h"

#include "ListPosition.h"

#include "KxEdit.h"
#include "ui_LatticeForm.h"

#include "modules/Dm.h"
#include "modules/Lattice.h"
#include "modules/LatticeCalc.h"
#include "output/util/Folders.h"
#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/Numbers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace tarvik {
namespace {

using Panel = Ui::LatticePanel;

// Each numeric input in tab order, the item's value it shows, its decimals and the range it
// declares (the lower bound always included).
struct EditField {
    // Pointers to members, so a single loop can reach both the panel's edit and the item's field.
    TKxEdit* Panel::*edit;
    double TLattice::*value;
    int decimals;
    double min;
    double max;
    bool includeMax;
};

// The order matters: RangesHold and the snapshot walk it, so the first failing edit in this order
// is the one reported. For example, edta accepts 1 up to but not including 90.
const EditField kEditFields[] = {
    {&Panel::edN, &TLattice::N, 3, 0.1, 1000, true},
    {&Panel::edLox, &TLattice::lox, 3, 0.1, 20, true},
    {&Panel::edLoy, &TLattice::loy, 3, 0.1, 20, true},
    {&Panel::edd, &TLattice::d, 3, 0.1, 1000, true},
    {&Panel::edt, &TLattice::t, 3, 0.1, 1000, true},
    {&Panel::edb, &TLattice::b, 1, 7.4, 500, true},
    {&Panel::edl01, &TLattice::l01, 1, 7.4, 500, true},
    {&Panel::eda1, &TLattice::A1, 1, 1, 1000, true},
    {&Panel::edta, &TLattice::ta, 2, 1, 90, false},
};

// Which inputs each arrangement of the limbs uses, and whether it may be connected by batten
// plates; indexed by the arrangement's position.
struct Arrangement {
    bool channel;
    bool angle;
    bool tube;
    bool theta;
    bool battens;
};
// Positions must match the order in which the constructor adds the items to cbbbt.
const Arrangement kArrangements[] = {
    {true, false, false, false, true}, // two channels
    {false, false, true, true, false}, // three tubes
    {false, true, false, false, true}, // four angles
};

const char16_t* const kLacingBarsText = u"缀条";
const char16_t* const kBattenPlatesText = u"缀板";

// The schematic of each arrangement, by lacing when the arrangement offers both.
struct Schematic {
    int arrangement;
    const char16_t* lacing; // null: any lacing
    const char16_t* file;
};
// arrangement is compared with cbbbt's current index. The first matching row wins, and a null
// lacing matches whatever is shown.
const Schematic kSchematics[] = {
    {kTwoChannels, kLacingBarsText, u"Bmp/Lattice/双肢柱（缀条）.JPG"},
    {kTwoChannels, kBattenPlatesText, u"Bmp/Lattice/双肢柱（缀板）.JPG"},
    {kThreeTubes, nullptr, u"Bmp/Lattice/三肢柱.JPG"},
    {kFourAngles, kLacingBarsText, u"Bmp/Lattice/四肢柱（缀条）.JPG"},
    {kFourAngles, kBattenPlatesText, u"Bmp/Lattice/四肢柱（缀板）.JPG"},
};

constexpr int kClientWidth = 524;
constexpr int kClientHeight = 483;

// An empty or unparsable text counts as 0, both in the tube-wall check and when the value is
// written into the item.
double valueOf(const TKxEdit& edit) {
    return parseFloat(edit.text()).value_or(0);
}

void turn(bool on, std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        control->setEnabled(on);
    }
}

} // namespace

TFrmLattice::TFrmLattice(QWidget* owner) : TFm_KxForm(owner), m_ui(std::make_unique<Panel>()) {
    auto* panel = new QWidget(clientArea());
    m_ui->setupUi(panel);
    clientArea()->layout()->addWidget(panel);
    setWindowTitle(QStringLiteral("格构柱计算"));
    resize(kClientWidth, kClientHeight);
    BtnCal()->setText(QStringLiteral("生成计算书"));
    BtnCalJJ()->show();
    BTnOutreport()->hide();
    btnScheme()->hide();
    // When the button panel has no box layout, the buttons keep their order; otherwise these three
    // move to the end in this order.
    if (auto* buttons = qobject_cast<QBoxLayout*>(KxPanel1()->layout())) {
        for (QPushButton* button : {BtnCal(), BtnCalJJ(), BtnOk()}) {
            buttons->removeWidget(button);
            buttons->addWidget(button);
        }
    }

    for (const EditField& field : kEditFields) {
        TKxEdit& edit = *(m_ui.get()->*field.edit);
        edit.setMydec(field.decimals);
        edit.setMinValue(field.min);
        edit.setMaxValue(field.max);
        edit.setIncludeUpperLimitValue(field.includeMax);
        edit.setFormatNumPoint(false);
        // A placeholder until ObjectToForm writes the item's values.
        edit.setText(QStringLiteral("0.00"));
    }
    m_ui->edta->setText(QStringLiteral("2"));

    m_ui->cbbbt->addItems(
        {QStringLiteral("双肢柱"), QStringLiteral("三肢柱"), QStringLiteral("四肢柱")});
    m_ui->cbbzt->addItems(
        {QString::fromUtf16(kLacingBarsText), QString::fromUtf16(kBattenPlatesText)});
    const std::pair<QComboBox*, const char*> sections[] = {
        {m_ui->cbbct, "select typecaption from SlotSteelParaOfHoriGirder order by typeid"},
        {m_ui->cbbjt, "select typecaption from AngleIronSpec order by typeid"},
    };
    // Without Dm the lists stay empty. Index -1 leaves nothing selected until ObjectToForm shows
    // the stored position.
    for (const auto& [combo, sql] : sections) {
        combo->clear();
        if (Dm()) {
            combo->addItems(Dm()->FillCaptionList(QString::fromLatin1(sql)));
        }
        combo->setCurrentIndex(-1);
        FitComboDropWidth(*combo);
    }

    // activated fires only on a choice by the user, not on setCurrentIndex, so ObjectToForm calls
    // ApplyArrangement itself.
    connect(m_ui->cbbbt, &QComboBox::activated, this,
            guardedSlot<int>("TFrmLattice.cbbbtSelect",
                             [this](int index) { ApplyArrangement(index); }));
    connect(m_ui->cbbzt, &QComboBox::activated, this,
            guardedSlot<int>("TFrmLattice.cbbztSelect", [this](int) { ApplyLacing(); }));
    connect(m_ui->BtnSimpleImage, &QPushButton::clicked, this,
            guardedSlot("TFrmLattice.BtnSimpleImageClick", [this] { BtnSimpleImageClick(); }));
    AllowClose = true;
}

TFrmLattice::~TFrmLattice() = default;

TLattice* TFrmLattice::lattice() const {
    // Null when CalcObj is missing or is not a TLattice, in which case both transfers do nothing.
    return qobject_cast<TLattice*>(CalcObj);
}

void TFrmLattice::ApplyArrangement(int position) {
    // With no selection (-1) nothing changes, and the controls keep their constructed state.
    if (position < 0 || position >= static_cast<int>(std::size(kArrangements))) {
        return;
    }
    const Arrangement& a = kArrangements[position];
    Panel& ui = *m_ui;
    turn(a.channel, {ui.lbl_cbbct, ui.cbbct});
    turn(a.angle, {ui.lbl_cbbjt, ui.cbbjt});
    turn(a.tube, {ui.lbl_edd, ui.edd, ui.lbl_edt, ui.edt});
    turn(a.theta, {ui.lbl_edta, ui.edta});
    // The lacing list is rebuilt and reset to lacing bars; three tubes offer only lacing bars.
    ui.cbbzt->clear();
    ui.cbbzt->addItem(QString::fromUtf16(kLacingBarsText));
    if (a.battens) {
        ui.cbbzt->addItem(QString::fromUtf16(kBattenPlatesText));
    }
    ui.cbbzt->setCurrentIndex(0);
    ApplyLacing();
}

void TFrmLattice::ApplyLacing() {
    Panel& ui = *m_ui;
    QString shown = ui.cbbzt->currentText();
    bool battens = shown == QString::fromUtf16(kBattenPlatesText);
    // Any other text, such as an empty list, leaves the inputs as they are.
    if (!battens && shown != QString::fromUtf16(kLacingBarsText)) {
        return;
    }
    turn(battens, {ui.lbl_edl01, ui.edl01});
    turn(!battens, {ui.lbl_eda1, ui.eda1});
}

bool TFrmLattice::CheckTubeWall() {
    Panel& ui = *m_ui;
    // The check applies only when both tube inputs are enabled, which means the three-tube
    // arrangement.
    if (!ui.edd->isEnabled() || !ui.edt->isEnabled()) {
        return true;
    }
    // For example, with a diameter of 100 and a wall of 60, 60 > 50 is refused; a wall of 50
    // passes.
    if (valueOf(*ui.edt) > valueOf(*ui.edd) / 2) {
        ShowInfo(QStringLiteral("钢管壁厚不能大于钢管直径的一半！"));
        ui.edd->setFocus();
        // The refusal must outlive this handler: the slot calls accept() right after BtnOkClick,
        // and done() consumes KeepOpen.
        KeepOpen = true;
        return false;
    }
    return true;
}

QString TFrmLattice::SchematicFile() const {
    int arrangement = m_ui->cbbbt->currentIndex();
    QString lacing = m_ui->cbbzt->currentText();
    for (const Schematic& s : kSchematics) {
        if (s.arrangement == arrangement && (!s.lacing || QString::fromUtf16(s.lacing) == lacing)) {
            return ProductFolder() + QString::fromUtf16(s.file);
        }
    }
    return {};
}

void TFrmLattice::BtnSimpleImageClick() {
    QString file = SchematicFile();
    if (!file.isEmpty()) {
        ShowPicture(QStringLiteral("柱截面示意图"), file);
    }
}

void TFrmLattice::ObjectToForm() {
    TFm_KxForm::ObjectToForm();
    TLattice* item = lattice();
    if (!item) {
        return;
    }
    Panel& ui = *m_ui;
    // The arrangement is shown first because ApplyArrangement rebuilds cbbzt; setting the lacing
    // earlier would be lost.
    showStoredPosition(*ui.cbbbt, item->bt);
    showStoredPosition(*ui.cbbct, item->ct);
    showStoredPosition(*ui.cbbjt, item->jt);
    for (const EditField& field : kEditFields) {
        (m_ui.get()->*field.edit)->setText(formatGeneral(item->*field.value));
    }
    ApplyArrangement(ui.cbbbt->currentIndex());
    showStoredPosition(*ui.cbbzt, item->zt);
    ApplyLacing();
    // Snapshot of what the item put into the form, compared in FormToObject.
    m_filled = ShownInputs();
}

QStringList TFrmLattice::ShownInputs() const {
    QStringList shown;
    for (const QComboBox* list : {m_ui->cbbbt, m_ui->cbbzt, m_ui->cbbct, m_ui->cbbjt}) {
        // Indexes and raw texts are compared, so retyping "1.5" as "1.50" counts as a change.
        shown << QString::number(list->currentIndex());
    }
    for (const EditField& field : kEditFields) {
        shown << (m_ui.get()->*field.edit)->text();
    }
    return shown;
}

void TFrmLattice::FormToObject() {
    TFm_KxForm::FormToObject();
    TLattice* item = lattice();
    if (!item) {
        return;
    }
    Panel& ui = *m_ui;
    storeShownPosition(*ui.cbbbt, item->bt, item->btstr);
    storeShownPosition(*ui.cbbzt, item->zt, item->ztstr);
    storeShownPosition(*ui.cbbct, item->ct, item->ctstr);
    storeShownPosition(*ui.cbbjt, item->jt, item->jtstr);
    for (const EditField& field : kEditFields) {
        // Disabled inputs are written too, with whatever they show.
        item->*field.value = valueOf(*(m_ui.get()->*field.edit));
    }
    // Typing marks nothing here, but a changed input that reaches the item does: otherwise the
    // manager would leave a confirmed edit unmodified and the host would never store it.
    if (ShownInputs() != m_filled) {
        DataChanged = true;
    }
}

// Disabled inputs are skipped. CheckValue is called directly, so the check runs whether or not
// IsCheckDataValidatiy is set, and the first failure ends it, showing one message.
bool TFrmLattice::RangesHold() {
    for (const EditField& field : kEditFields) {
        TKxEdit& edit = *(m_ui.get()->*field.edit);
        if (edit.isEnabled()) {
            edit.setShowError(true);
            if (!edit.CheckValue()) {
                return false;
            }
        }
    }
    return true;
}

bool TFrmLattice::inputsInvalid() {
    // The inputs declare ranges but never check them on leaving; confirming must.
    return !RangesHold() || TFm_KxForm::inputsInvalid();
}

void TFrmLattice::BtnOkClick() {
    // The tube wall is checked before the frame's own checks run and before FormToObject is
    // called.
    if (!CheckTubeWall()) {
        return;
    }
    TFm_KxForm::BtnOkClick();
}

void TFrmLattice::BtnCalClick() {
    if (!CheckTubeWall()) {
        // The report closes nothing, so the refusal must not wait for a later "确定".
        KeepOpen = false;
        return;
    }
    // Inputs out of range stop the report before the frame writes anything into the item.
    if (RangesHold()) {
        TFm_KxForm::BtnCalClick();
    }
}

bool TFrmLattice::CloseRefused() {
    // One-shot: reading the flag clears it, so only the next close request is refused.
    bool refused = KeepOpen;
    KeepOpen = false;
    return refused;
}

void TFrmLattice::done(int result) {
    // Checked before the frame's FormClose, so a refusal here leaves AllowClose untouched.
    if (CloseRefused()) {
        return;
    }
    TFm_KxForm::done(result);
}

void TFrmLattice::closeEvent(QCloseEvent* event) {
    if (CloseRefused()) {
        event->ignore();
        return;
    }
    TFm_KxForm::closeEvent(event);
}

} // namespace tarvik
