#include "SteelBracketFields.h"

#include "InputFrame.h"
#include "KxEdit.h"
#include "ListPosition.h"
#include "SmallDigit.h"
#include "ui_SteelBracketForm.h"

#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "modules/SteelBracketCaptions.h"
#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/Edition.h"
#include "platform/FormatPattern.h"
#include "platform/Guard.h"
#include "platform/Numbers.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>

namespace tarvik {
namespace {

using Panel = Ui::SteelBracketPanel;
using Member = SteelBracketFields::Member;

// Each numeric edit, the item's value it shows and the range it accepts (both bounds
// included), in the order the values are copied.
struct EditField {
    TKxEdit* Panel::*edit;
    double (TSteelBracket::*get)() const;
    void (TSteelBracket::*set)(double);
    double min;
    double max;
};

const EditField kEditFields[] = {
    {&Panel::Edt_P, &TSteelBracket::P, &TSteelBracket::setP, 1, 30},
    {&Panel::Edt_L, &TSteelBracket::l, &TSteelBracket::setL, 0.5, 15},
    {&Panel::Edt_r4, &TSteelBracket::r4, &TSteelBracket::setR4, 8, 800},
    {&Panel::Edt_r3, &TSteelBracket::r3, &TSteelBracket::setR3, 6, 798},
    {&Panel::Edt_r2, &TSteelBracket::r2, &TSteelBracket::setR2, 8, 800},
    {&Panel::Edt_r1, &TSteelBracket::r1, &TSteelBracket::setR1, 6, 798},
    {&Panel::Edt_Load, &TSteelBracket::Load, &TSteelBracket::setLoad, 0.5, 10},
    {&Panel::Edt_b, &TSteelBracket::b, &TSteelBracket::setB, 0.3, 15},
    {&Panel::Edt_Q, &TSteelBracket::Q, &TSteelBracket::setQ, 1, 30},
    {&Panel::Edt_S, &TSteelBracket::s, &TSteelBracket::setS, 80, 2000},
    {&Panel::Edt_H, &TSteelBracket::H, &TSteelBracket::setH, 0.5, 10},
};

// The unit captions whose square sits apart as a small "2" over the blank in the caption.
struct Superscript {
    QLabel* Panel::*caption;
    QLabel* Panel::*two;
};
const Superscript kSuperscripts[] = {
    {&Panel::Lbl_Load, &Panel::Lbl_Load2},
    {&Panel::Lbl_Q, &Panel::Lbl_Q2},
    {&Panel::Lbl_P, &Panel::Lbl_P2},
    {&Panel::Lbl_S, &Panel::Lbl_S2},
};

const char* const kSchematic = "1.1.01.jpg";

double valueOf(const TKxEdit& edit) {
    return parseFloat(edit.text()).value_or(0);
}

// The captions of the earlier build end without the colon.
QString captionOf(const QString& text) {
    if (isEarlyBuild() && text.endsWith(QLatin1Char(':'))) {
        return text.chopped(1);
    }
    return text;
}

} // namespace

SteelBracketFields::SteelBracketFields(QWidget& panel, InputFrame& frame)
    : m_ui(std::make_unique<Panel>()), m_frame(frame) {
    m_ui->setupUi(&panel);
    for (const EditField& field : kEditFields) {
        TKxEdit& edit = *(m_ui.get()->*field.edit);
        edit.setMinValue(field.min);
        edit.setMaxValue(field.max);
        edit.setIsCheckDataValidatiy(true);
    }
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        label->setText(captionOf(label->text()));
    }
    for (const Superscript& s : kSuperscripts) {
        attachSmallDigit(*(m_ui.get()->*s.caption), *(m_ui.get()->*s.two));
    }
    for (Member member : {Member::Beam, Member::Column}) {
        MemberControls c = controls(member);
        c.kinds->addItems(SectionKindCaptions());
        QObject::connect(
            c.kinds, &QComboBox::activated, &panel,
            guardedSlot<int>("TFm_SteelBracket.Cbb_SectionCharacterSelect",
                             [this, member](int index) { SectionCharacterSelect(member, index); }));
        QObject::connect(c.models, &QComboBox::activated, &panel,
                         [this] { m_frame.markDataChanged(); });
    }
}

SteelBracketFields::~SteelBracketFields() = default;

SteelBracketFields::MemberControls SteelBracketFields::controls(Member member) const {
    Panel& ui = *m_ui;
    if (member == Member::Beam) {
        return {ui.Cbb_SectionCharacter1,
                ui.Lbl_SteelType1,
                ui.Cbb_SteelType1,
                ui.Lbl_r1,
                ui.Edt_r1,
                ui.Lbl_r2,
                ui.Edt_r2};
    }
    return {ui.Cbb_SectionCharacter2,
            ui.Lbl_SteelType2,
            ui.Cbb_SteelType2,
            ui.Lbl_r3,
            ui.Edt_r3,
            ui.Lbl_r4,
            ui.Edt_r4};
}

void SteelBracketFields::ApplySectionKind(Member member, int kind) {
    MemberControls c = controls(member);
    bool rolled = isRolledSection(kind);
    if (!rolled && kind != kSectionTube) {
        return;
    }
    c.modelLabel->setEnabled(rolled);
    c.models->setEnabled(rolled);
    c.innerLabel->setEnabled(!rolled);
    c.inner->setEnabled(!rolled);
    c.outerLabel->setEnabled(!rolled);
    c.outer->setEnabled(!rolled);
    if (!rolled) {
        return; // a tube keeps the models listed for the last rolled kind
    }
    // Refilling is the form's doing, not a change of the person's: the hooked change marker must
    // not hear it.
    QSignalBlocker quiet(c.models);
    c.models->clear();
    c.models->addItems(SectionModelCaptions(kind));
    if (c.models->count() > 0) {
        c.models->setCurrentIndex(0);
    }
    FitComboDropWidth(*c.models);
}

void SteelBracketFields::NameModels(Member member, int kind) {
    MemberControls c = controls(member);
    if (isRolledSection(kind)) {
        c.modelLabel->setText(captionOf(c.kinds->itemText(kind) + QStringLiteral(":")));
    }
}

void SteelBracketFields::SectionCharacterSelect(Member member, int index) {
    NameModels(member, index);
    ApplySectionKind(member, index);
    m_frame.markDataChanged();
}

void SteelBracketFields::reapplySectionKinds(const TSteelBracket& item) {
    ApplySectionKind(Member::Beam, m_ui->Cbb_SectionCharacter1->currentIndex());
    showStoredPosition(*m_ui->Cbb_SteelType1, item.SteelType1());
    ApplySectionKind(Member::Column, m_ui->Cbb_SectionCharacter2->currentIndex());
    showStoredPosition(*m_ui->Cbb_SteelType2, item.SteelType2());
}

void SteelBracketFields::showSchematic(const TKxObj& item) {
    QString schematic = item.PicPath() + QLatin1String(kSchematic);
    if (QFileInfo(schematic).isFile()) {
        m_ui->Img_CalExpress->setPixmap(QPixmap(schematic));
    }
}

void SteelBracketFields::ObjectToForm(const TSteelBracket& item) {
    const std::pair<Member, std::pair<int, int>> members[] = {
        {Member::Beam, {item.Sc1(), item.SteelType1()}},
        {Member::Column, {item.Sc2(), item.SteelType2()}},
    };
    for (const auto& [member, positions] : members) {
        showStoredPosition(*controls(member).kinds, positions.first);
        // The model list's label names the kind the item holds, not the kind the form was
        // drawn with: an I-beam's models under "等边角钢:" would be misread.
        NameModels(member, positions.first);
        ApplySectionKind(member, positions.first);
    }
    for (const auto& [member, positions] : members) {
        showStoredPosition(*controls(member).models, positions.second);
    }
    for (const EditField& field : kEditFields) {
        (m_ui.get()->*field.edit)->setText(formatFixed((item.*field.get)(), 2));
    }
}

void SteelBracketFields::FormToObject(TSteelBracket& item) const {
    MemberControls beam = controls(Member::Beam);
    MemberControls column = controls(Member::Column);
    item.setSc1(beam.kinds->currentIndex());
    item.setSc2(column.kinds->currentIndex());
    item.setSteelType1(beam.models->currentIndex());
    item.setSteelType2(column.models->currentIndex());
    for (const EditField& field : kEditFields) {
        (item.*field.set)(valueOf(*(m_ui.get()->*field.edit)));
    }
}

bool SteelBracketFields::TubeCheck() {
    for (Member member : {Member::Beam, Member::Column}) {
        MemberControls c = controls(member);
        if (c.kinds->currentIndex() == kSectionTube && valueOf(*c.outer) - valueOf(*c.inner) <= 0) {
            ShowInfo(QStringLiteral("钢管外径应大于内径！"));
            c.inner->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace tarvik
