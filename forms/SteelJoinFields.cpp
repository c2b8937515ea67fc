/*
 * Builds the steel connection inputs from tables: one entry per numeric edit gives its item field
 * and range, and one per fixed list gives its entries and item fields. Rule tables indexed by list
 * position decide which inputs each weld kind, force direction and fastener leaves enabled. The
 * radio buttons pick the weld group or the fastener group and rerun that group's rules. Loading
 * and saving walk the same tables through member pointers, so adding a field means adding a table
 * entry. The weld strength f and the bolt count get their own checks.
 */
#include "SteelJoinFields.h"

#include "InputFrame.h"
#include "ListPosition.h"
#include "ui_SteelJoinForm.h"

#include "modules/SteelJoin.h"
#include "modules/SteelJoinFastenerCalc.h"
#include "modules/SteelJoinWeldCalc.h"
#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/Edition.h"
#include "platform/Guard.h"
#include "platform/Numbers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>

#include <array>
#include <optional>

namespace tarvik {
namespace {

using Panel = Ui::SteelJoinPanel;

// Each plain numeric edit, its caption, the item's value it shows and the range it accepts
// (both bounds included). The weld strength f has no fixed range: it follows the weld kind.
struct EditField {
    // Member pointers let the constructor, ObjectToForm and FormToObject share one loop over every
    // field.
    QLineEdit* Panel::*edit;
    double TSteelJoin::*value;
    double min;
    double max;
};

// edtf is absent because its range depends on the weld kind; edtNum is listed for loading and
// saving but takes its own range check in the constructor.
const EditField kEditFields[] = {
    {&Panel::edtlw, &TSteelJoin::lw, 1, 5000},
    {&Panel::edthf, &TSteelJoin::hf, 4, 100},
    {&Panel::edtrfy, &TSteelJoin::rfy, 60, 135},
    {&Panel::edtN, &TSteelJoin::N, 0.1, 1000000},
    {&Panel::edtgamma, &TSteelJoin::gamma, 1, 89},
    {&Panel::edtt, &TSteelJoin::t, 1, 1000},
    {&Panel::edtf2, &TSteelJoin::f2, 100, 400},
    {&Panel::edtb, &TSteelJoin::b, 0.1, 5},
    {&Panel::edts, &TSteelJoin::s, 4, 100},
    {&Panel::edtrfy1, &TSteelJoin::rfy1, 1, 179},
    {&Panel::edtNum, &TSteelJoin::Num, 1, 10},
    {&Panel::edtd, &TSteelJoin::d, 1, 100},
    {&Panel::edtde, &TSteelJoin::de, 1, 100},
    {&Panel::edttotalThick, &TSteelJoin::TotalThick, 1, 100},
    {&Panel::edtfv, &TSteelJoin::fv, 100, 400},
    {&Panel::edtfc, &TSteelJoin::fc, 250, 700},
    {&Panel::edtfm, &TSteelJoin::fm, 100, 600},
    {&Panel::edtCutF, &TSteelJoin::CutF, 0, 1000000},
    {&Panel::edtPullF, &TSteelJoin::pullF, 0, 1000000},
};
// The earlier build asks for a shear and a tension force of at least 0.1 kN.
constexpr double kEarlyFastenerForceMin = 0.1;

// The shear strength of an inclined butt weld, or the strength of a fillet weld.
constexpr double kButtShearMin = 100;
// checkF chooses between these pairs by whether the butt shear label is shown.
constexpr double kButtShearMax = 300;
constexpr double kFilletMin = 150;
constexpr double kFilletMax = 250;

// Each fixed list, its entries, and the item's position and caption it shows.
struct ListField {
    QComboBox* Panel::*combo;
    int TSteelJoin::*index;
    QString TSteelJoin::*caption;
    // Unused slots are null, for example the β_f list fills two and leaves two, and the
    // constructor skips them.
    std::array<const char*, 4> items;
};

// The order of each list's entries is the position stored in the item and used to index the rule
// tables below.
const ListField kListFields[] = {
    {&Panel::cbseamType,
     &TSteelJoin::seamType,
     &TSteelJoin::seamTypes,
     {"对接焊缝", "直角角焊缝", "斜角角焊缝", "不焊透的对接焊缝"}},
    {&Panel::cbFacetype,
     &TSteelJoin::FaceType,
     &TSteelJoin::FaceTypes,
     {"正对接焊缝", "斜对接焊缝"}},
    {&Panel::cbdirectionType,
     &TSteelJoin::directionType,
     &TSteelJoin::directionTypes,
     {"垂直于焊缝", "平行于焊缝", "成一定夹角"}},
    {&Panel::cbbf, &TSteelJoin::bf, &TSteelJoin::bfs, {"1.0", "1.22"}},
    {&Panel::cbslopetype,
     &TSteelJoin::slopetype,
     &TSteelJoin::slopeTypes,
     {"V形坡口", "U形坡口", "J形坡口", "单边V形、K形坡口"}},
    {&Panel::cbcomponentType,
     &TSteelJoin::componentType,
     &TSteelJoin::componentTypes,
     {"普通螺栓", "铆钉", "锚栓"}},
};

// Positions in the β_f list, named so the rules can select an entry by value.
constexpr int kBf10 = 0;  // "1.0"
constexpr int kBf122 = 1; // "1.22"

// What each weld kind leaves on. The groove angle is on or off only through the groove type.
struct SeamRule {
    bool hf, bfList, t, rfyAndB, grooveAndS, buttShearLabel, faceType, direction, f2;
    std::optional<bool> grooveAngle;
};
// Indexed by the weld kind list's position, so its rows must stay in that list's order.
// grooveAngle is empty for a partial butt weld because there the groove type decides it.
const SeamRule kSeamRules[] = {
    /* butt */ {false, false, true, false, false, true, true, false, true, false},
    /* fillet */ {true, true, false, false, false, false, false, true, false, false},
    /* skewed fillet */ {true, false, false, true, false, false, false, true, false, false},
    /* partial butt */ {true, false, false, false, true, false, false, true, false, std::nullopt},
};

// What each force direction leaves on, and the β_f a partial-penetration weld takes with it.
struct DirectionRule {
    bool theta;
    bool filletBfList;
    int partialButtBf;
};
// Indexed by the force direction list's position; only "at an angle" asks for θ.
const DirectionRule kDirectionRules[] = {
    /* perpendicular */ {false, true, kBf122},
    /* parallel */ {false, false, kBf10},
    /* at an angle */ {true, true, kBf10},
};

// What each fastener leaves on: n_v, d, Σt, fv, fc and N_v; de. ft and N_t stay on.
struct ComponentRule {
    const char* dCaption;
    bool shearInputs;
    bool de;
};
// Indexed by the fastener list's position; an anchor bolt turns off every shear input, a rivet
// only the effective diameter.
const ComponentRule kComponentRules[] = {
    /* ordinary bolt */ {"杆件的直径d(mm):", true, true},
    /* rivet */ {"铆钉孔直径d0(mm):", true, false},
    /* anchor bolt */ {"杆件的直径d(mm):", false, true},
};

// Null for -1, which an empty list reports, or for a position past the table; every caller then
// returns without changing anything.
template <class Rules> const auto* ruleAt(const Rules& rules, int index) {
    return index >= 0 && index < int(std::size(rules)) ? &rules[index] : nullptr;
}

void setOn(std::initializer_list<QWidget*> controls, bool on) {
    for (QWidget* control : controls) {
        control->setEnabled(on);
    }
}

// Every control directly inside the group, and those of its plain panels.
bool EnableGroup(QWidget& group, bool enabled) {
    // Only direct children are set; controls inside a child panel follow that panel, since Qt
    // treats a widget as disabled while any ancestor is.
    for (QObject* child : group.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            widget->setEnabled(enabled);
        }
    }
    return true;
}

void colourCaption(QGroupBox& group, QPalette::ColorGroup look) {
    QPalette palette = group.palette();
    // Takes the colour from the application's default palette for the given state, so the caption
    // looks active or greyed whatever the group's own enabled state.
    palette.setColor(QPalette::WindowText, QPalette().color(look, QPalette::WindowText));
    group.setPalette(palette);
}

std::optional<double> valueOf(const QLineEdit& edit) {
    return parseFloat(edit.text());
}

} // namespace

SteelJoinFields::SteelJoinFields(QWidget& panel, InputFrame& frame)
    : m_ui(std::make_unique<Panel>()), m_frame(frame) {
    m_ui->setupUi(&panel);
    // seamTypeSelect later shows exactly one of lbf and lbf1.
    m_ui->lbf1->hide();

    for (const ListField& list : kListFields) {
        QComboBox& combo = *(m_ui.get()->*list.combo);
        for (const char* item : list.items) {
            if (item) {
                combo.addItem(QString::fromUtf8(item));
            }
        }
        FitComboDropWidth(combo);
    }
    for (const EditField& field : kEditFields) {
        QLineEdit* edit = m_ui.get()->*field.edit;
        double lower = field.min;
        // In the earlier build a shear or tension force of 0 is refused; in the later build 0
        // passes.
        if (isEarlyBuild() && (edit == m_ui->edtCutF || edit == m_ui->edtPullF)) {
            lower = kEarlyFastenerForceMin;
        }
        if (edit == m_ui->edtNum) {
            frame.setExitHandler(edit, [this] { checkNum(); });
        } else {
            // The bounds are copied into the handler, so the table and loop variables need not
            // outlive it.
            frame.setExitHandler(edit, [&frame, edit, lower, upper = field.max] {
                frame.CheckRange(edit, lower, upper);
            });
        }
    }
    frame.setExitHandler(m_ui->edtf, [this] { checkF(); });

    // activated fires only on the person's choice, not on setCurrentIndex, so positions set while
    // loading run no rule by themselves.
    const std::pair<QComboBox*, void (SteelJoinFields::*)()> rules[] = {
        {m_ui->cbseamType, &SteelJoinFields::seamTypeSelect},
        {m_ui->cbFacetype, &SteelJoinFields::faceTypeSelect},
        {m_ui->cbdirectionType, &SteelJoinFields::directionTypeSelect},
        {m_ui->cbslopetype, &SteelJoinFields::slopeTypeSelect},
        {m_ui->cbcomponentType, &SteelJoinFields::componentTypeSelect},
    };
    for (const auto& [combo, rule] : rules) {
        QObject::connect(
            combo, &QComboBox::activated, &panel,
            guardedSlot<int>("Tfm_SteelJoin.Select", [this, rule](int) { (this->*rule)(); }));
    }
    QObject::connect(m_ui->rb1, &QRadioButton::clicked, &panel,
                     guardedSlot("Tfm_SteelJoin.rb1Click", [this] { rb1Click(); }));
    QObject::connect(m_ui->rb2, &QRadioButton::clicked, &panel,
                     guardedSlot("Tfm_SteelJoin.rb2Click", [this] { rb2Click(); }));
}

SteelJoinFields::~SteelJoinFields() = default;

void SteelJoinFields::checkF() {
    // lbf is shown only under the butt weld rule: a butt weld checks 100 to 300, the other kinds
    // 150 to 250.
    bool buttShear = !m_ui->lbf->isHidden();
    m_frame.CheckRange(m_ui->edtf, buttShear ? kButtShearMin : kFilletMin,
                       buttShear ? kButtShearMax : kFilletMax);
}

void SteelJoinFields::checkNum() {
    // The range is checked on the text as typed, before rounding, which is half to even: 2.5
    // becomes 2 and 3.5 becomes 4.
    m_frame.CheckRange(m_ui->edtNum, 1, 10);
    // Only a number is rounded: an empty or unreadable text stays for the person to mend.
    if (std::optional<double> count = valueOf(*m_ui->edtNum)) {
        m_ui->edtNum->setText(formatGeneral(roundHalfEven(*count)));
    }
}

void SteelJoinFields::rb1Click() {
    // EnableGroup turns on every control in the group, so the group's rules run afterwards to turn
    // back off what the chosen weld or fastener does not use.
    EnableGroup(*m_ui->gb1, true);
    m_frame.markDataChanged();
    EnableGroup(*m_ui->gb2, false);
    // The earlier build leaves the group captions in their own colours.
    if (!isEarlyBuild()) {
        colourCaption(*m_ui->gb1, QPalette::Active);
        colourCaption(*m_ui->gb2, QPalette::Disabled);
    }
    seamTypeSelect();
}

void SteelJoinFields::rb2Click() {
    EnableGroup(*m_ui->gb2, true);
    m_frame.markDataChanged();
    EnableGroup(*m_ui->gb1, false);
    if (!isEarlyBuild()) {
        colourCaption(*m_ui->gb2, QPalette::Active);
        colourCaption(*m_ui->gb1, QPalette::Disabled);
    }
    componentTypeSelect();
}

void SteelJoinFields::seamTypeSelect() {
    Panel& ui = *m_ui;
    int kind = ui.cbseamType->currentIndex();
    const SeamRule* rule = ruleAt(kSeamRules, kind);
    if (!rule) {
        return;
    }
    setOn({ui.lbhf, ui.edthf}, rule->hf);
    setOn({ui.lbbf, ui.cbbf}, rule->bfList);
    setOn({ui.lbt, ui.edtt}, rule->t);
    setOn({ui.lbrfy, ui.edtrfy, ui.lbb, ui.edtb}, rule->rfyAndB);
    setOn({ui.lbslopetype, ui.cbslopetype, ui.lbs, ui.edts}, rule->grooveAndS);
    ui.lbf->setVisible(rule->buttShearLabel);
    ui.lbf1->setVisible(!rule->buttShearLabel);
    // The strength f is on for every weld kind; for a butt weld faceTypeSelect may then turn it
    // off.
    setOn({ui.lbf1, ui.edtf}, true);
    setOn({ui.lbFacetype, ui.cbFacetype}, rule->faceType);
    setOn({ui.lbdirectionType, ui.cbdirectionType}, rule->direction);
    setOn({ui.lbf2, ui.edtf2}, rule->f2);
    if (isEarlyBuild()) {
        // The earlier build asks for the groove angle exactly while a V groove is chosen,
        // whatever the weld kind.
        slopeTypeSelect();
    } else if (rule->grooveAngle) {
        setOn({ui.lbrfy1, ui.edtrfy1}, *rule->grooveAngle);
    }
    // A skewed fillet weld always takes β_f 1.0.
    if (kind == kSeamSkewedFillet) {
        ui.cbbf->setCurrentIndex(kBf10);
    }
    // Both branches set θ, so the last rule run decides it; a butt weld follows its face type, the
    // other kinds their force direction. For example, a butt weld with a square face ends with θ
    // and f off.
    if (kind == kSeamButt) {
        faceTypeSelect();
    } else {
        directionTypeSelect();
    }
    // With the groove angle left empty by the rule, the groove type decides it, on only for a V
    // groove.
    if (kind == kSeamPartialButt) {
        slopeTypeSelect();
    }
    m_frame.markDataChanged();
}

void SteelJoinFields::faceTypeSelect() {
    Panel& ui = *m_ui;
    int face = ui.cbFacetype->currentIndex();
    if (face != kFaceSquare && face != kFaceInclined) {
        return;
    }
    // An inclined face turns on the angle and the strength f; a square face turns both off.
    setOn({ui.lbgamma, ui.edtgamma, ui.lbf, ui.edtf}, face == kFaceInclined);
}

void SteelJoinFields::directionTypeSelect() {
    Panel& ui = *m_ui;
    const DirectionRule* rule = ruleAt(kDirectionRules, ui.cbdirectionType->currentIndex());
    if (!rule) {
        return;
    }
    setOn({ui.lbgamma, ui.edtgamma}, rule->theta);
    int kind = ui.cbseamType->currentIndex();
    // The earlier build leaves the fillet welds' β_f list as the weld kind set it.
    if ((kind == kSeamFillet || kind == kSeamSkewedFillet) && !isEarlyBuild()) {
        setOn({ui.lbbf, ui.cbbf}, rule->filletBfList);
    } else if (kind == kSeamPartialButt) {
        // A partial butt weld takes β_f 1.22 under a perpendicular force and 1.0 otherwise.
        ui.cbbf->setCurrentIndex(rule->partialButtBf);
    }
}

void SteelJoinFields::slopeTypeSelect() {
    Panel& ui = *m_ui;
    int groove = ui.cbslopetype->currentIndex();
    // -1 means the list has no selection.
    if (groove < 0) {
        return;
    }
    setOn({ui.lbrfy1, ui.edtrfy1}, groove == kGrooveV);
}

void SteelJoinFields::componentTypeSelect() {
    Panel& ui = *m_ui;
    const ComponentRule* rule = ruleAt(kComponentRules, ui.cbcomponentType->currentIndex());
    if (!rule) {
        return;
    }
    // A rivet names the hole diameter d0; a bolt or an anchor bolt names the rod diameter d.
    ui.lbd->setText(QString::fromUtf8(rule->dCaption));
    setOn({ui.lbNum, ui.edtNum, ui.lbd, ui.edtd, ui.lbtotalThick, ui.edttotalThick, ui.lbfv,
           ui.edtfv, ui.lbfc, ui.edtfc, ui.lbCutF, ui.edtCutF},
          rule->shearInputs);
    setOn({ui.lbde, ui.edtde}, rule->de);
    // Tension strength and tension force stay on for every fastener.
    setOn({ui.lbfm, ui.edtfm, ui.lbPullF, ui.edtPullF}, true);
    m_frame.markDataChanged();
}

void SteelJoinFields::ObjectToForm(const TSteelJoin& item) {
    Panel& ui = *m_ui;
    for (const ListField& list : kListFields) {
        showStoredPosition(*(m_ui.get()->*list.combo), item.*list.index);
    }
    for (const EditField& field : kEditFields) {
        (m_ui.get()->*field.edit)->setText(formatGeneral(item.*field.value));
    }
    // f is loaded on its own because kEditFields does not hold it.
    ui.edtf->setText(formatGeneral(item.f));
    // Any value other than welded counts as fastened.
    bool fastened = item.connectType != kJoinWelded;
    ui.rb1->setChecked(!fastened);
    ui.rb2->setChecked(fastened);
    // The other group's rules run too, so its inputs show the item's case when switched to.
    if (fastened) {
        rb1Click();
        rb2Click();
    } else {
        rb2Click();
        rb1Click();
    }
}

void SteelJoinFields::FormToObject(TSteelJoin& item) const {
    // The checked radio button alone sets the join type; the hidden group's values are still
    // saved.
    item.connectType = m_ui->rb1->isChecked() ? kJoinWelded : kJoinFastened;
    for (const ListField& list : kListFields) {
        storeShownPosition(*(m_ui.get()->*list.combo), item.*list.index, item.*list.caption);
    }
    for (const EditField& field : kEditFields) {
        // An empty or unreadable text is stored as 0.
        item.*field.value = valueOf(*(m_ui.get()->*field.edit)).value_or(0);
    }
    item.f = valueOf(*m_ui->edtf).value_or(0);
}

bool SteelJoinFields::CheckDiameters() {
    Panel& ui = *m_ui;
    // Checked only for an ordinary bolt in the fastener group, with unreadable texts as 0: d 20
    // and de 22 is refused, while an empty de counts as 0 and passes.
    if (ui.rb2->isChecked() && ui.cbcomponentType->currentIndex() == kOrdinaryBolt &&
        valueOf(*ui.edtd).value_or(0) < valueOf(*ui.edtde).value_or(0)) {
        ShowInfo(QStringLiteral("杆件的有效直径不能大于杆件的直径！"));
        ui.edtde->setFocus();
        return false;
    }
    return true;
}

} // namespace tarvik
