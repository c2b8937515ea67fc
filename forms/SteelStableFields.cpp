#include "SteelStableFields.h"

#include "InputFrame.h"
#include "ListPosition.h"
#include "SmallDigit.h"
#include "ui_SteelStableForm.h"

#include "modules/SteelStable.h"
#include "modules/SteelStableCalc.h"
#include "output/util/Messages.h"
#include "platform/Guard.h"
#include "platform/Numbers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

namespace tarvik {
namespace {

using Panel = Ui::SteelStablePanel;

// Each edit, the item's value it shows and the range it accepts (both bounds included).
struct EditField {
    QLineEdit* Panel::*edit;
    double TSteelStable::*value;
    double min;
    double max;
    bool wholeNumber; // a bolt count: rounded on leaving when its text converts
};

constexpr double kModulusMax = 1e10;

const EditField kEditFields[] = {
    {&Panel::edtMx, &TSteelStable::Mx, 0, 10000, false},
    {&Panel::edtMy, &TSteelStable::My, 0, 10000, false},
    {&Panel::edtv, &TSteelStable::V, 0.01, 10000, false},
    {&Panel::edtwnx, &TSteelStable::Wnx, 1, kModulusMax, false},
    {&Panel::edtWny, &TSteelStable::Wny, 1, kModulusMax, false},
    {&Panel::edtWx, &TSteelStable::Wx, 1, kModulusMax, false},
    {&Panel::edtWy, &TSteelStable::Wy, 1, kModulusMax, false},
    {&Panel::edtRx, &TSteelStable::Rx, 1, 2, false},
    {&Panel::edtRy, &TSteelStable::Ry, 1, 2, false},
    {&Panel::edts, &TSteelStable::s, 1, kModulusMax, false},
    {&Panel::edtI, &TSteelStable::I, 1, kModulusMax, false},
    {&Panel::edttw, &TSteelStable::tw, 1, 1000, false},
    {&Panel::edtFyb, &TSteelStable::Fyb, 0.01, 1, false},
    {&Panel::edtf1, &TSteelStable::f1, 200, 400, false},
    {&Panel::edtfv1, &TSteelStable::fv1, 100, 300, false},
    {&Panel::edtN, &TSteelStable::N, 1, 1000000, false},
    {&Panel::edtAn, &TSteelStable::An, 1, 1000000, false},
    {&Panel::edtA, &TSteelStable::A, 1, 1000000, false},
    {&Panel::edtnum, &TSteelStable::Num, 1, 100, true},
    {&Panel::edtnum1, &TSteelStable::num1, 1, 100, true},
    {&Panel::edtf2, &TSteelStable::f2, 200, 400, false},
    {&Panel::edtL2, &TSteelStable::L2, 100, 100000, false},
    {&Panel::edtr2, &TSteelStable::r2, 1, 1000, false},
    {&Panel::edtRmd, &TSteelStable::Rmd, 100, 500, false},
    {&Panel::edtfb, &TSteelStable::Fb, 200, 500, false},
};

struct SmallDigitOf {
    QLabel* Panel::*caption;
    QLabel* Panel::*digit;
    DigitPlace place;
};
const SmallDigitOf kSmallDigits[] = {
    {&Panel::lblwnx, &Panel::lblwnxDigit, DigitPlace::Exponent},
    {&Panel::lblWny, &Panel::lblWnyDigit, DigitPlace::Exponent},
    {&Panel::lblWx, &Panel::lblWxDigit, DigitPlace::Exponent},
    {&Panel::lblWy, &Panel::lblWyDigit, DigitPlace::Exponent},
    {&Panel::lbls, &Panel::lblsDigit, DigitPlace::Exponent},
    {&Panel::lblI, &Panel::lblIDigit, DigitPlace::Exponent},
    {&Panel::lblf1, &Panel::lblf1Digit, DigitPlace::Exponent},
    {&Panel::lblfv1, &Panel::lblfv1Digit, DigitPlace::Exponent},
    {&Panel::lblAn, &Panel::lblAnDigit, DigitPlace::Exponent},
    {&Panel::lblA, &Panel::lblADigit, DigitPlace::Exponent},
    {&Panel::lblf2, &Panel::lblf2Digit, DigitPlace::Exponent},
    {&Panel::lblfb, &Panel::lblfbDigit, DigitPlace::Exponent},
    {&Panel::lblnum1, &Panel::lblnum1Digit, DigitPlace::Subscript},
};

const char16_t* const kTensileCaption = u"钢材的抗拉强度设计值f(N/mm ):";
const char16_t* const kCompressiveCaption = u"钢材的抗压强度设计值f(N/mm ):";

// Enables or disables every input and caption inside the group, nested panels included.
void enableInside(QGroupBox& group, bool enabled) {
    for (QWidget* child : group.findChildren<QWidget*>()) {
        child->setEnabled(enabled);
    }
}

} // namespace

SteelStableFields::SteelStableFields(QWidget& panel, InputFrame& frame)
    : m_ui(std::make_unique<Panel>()), m_frame(frame) {
    m_ui->setupUi(&panel);
    for (const SmallDigitOf& d : kSmallDigits) {
        attachSmallDigit(*(m_ui.get()->*d.caption), *(m_ui.get()->*d.digit), d.place);
    }
    // The yield strength is kept with the item, but nothing asks the person for it.
    m_ui->lblfb->hide();
    m_ui->edtfb->hide();

    for (const EditField& field : kEditFields) {
        QLineEdit* edit = m_ui.get()->*field.edit;
        double lower = field.min;
        double upper = field.max;
        if (field.wholeNumber) {
            frame.setExitHandler(
                edit, [this, edit, lower, upper] { leaveBoltCount(*edit, lower, upper); });
        } else {
            frame.setExitHandler(
                edit, [&frame, edit, lower, upper] { frame.CheckRange(edit, lower, upper); });
        }
    }
    QObject::connect(m_ui->cbBearType, &QComboBox::activated, &panel,
                     guardedSlot<int>("Tfm_SteelStable.cbBearTypeSelect", [this](int index) {
                         ApplyBearType(index);
                         m_frame.markDataChanged();
                     }));
    applyShownBearType();
}

SteelStableFields::~SteelStableFields() = default;

void SteelStableFields::leaveBoltCount(QLineEdit& edit, double lower, double upper) {
    m_frame.CheckRange(&edit, lower, upper);
    // Only a number is rounded: a text that does not convert stays as typed beside its message.
    if (std::optional<double> value = parseFloat(edit.text())) {
        // The current rounding mode rounds halves to even: 2.5 becomes 2, 3.5 becomes 4.
        edit.setText(formatGeneral(std::nearbyint(*value)));
    }
}

void SteelStableFields::ApplyBearType(int p) {
    bool bending = p == kBearBending;
    if (p == kBearTension || p == kBearCompression) {
        m_ui->lblf2->setText(
            QString::fromUtf16(p == kBearTension ? kTensileCaption : kCompressiveCaption));
    } else if (!bending) {
        return;
    }
    enableInside(*m_ui->gb1, bending);
    enableInside(*m_ui->gb2, !bending);
    m_frame.markDataChanged();
}

void SteelStableFields::applyShownBearType() {
    ApplyBearType(m_ui->cbBearType->currentIndex());
}

void SteelStableFields::ObjectToForm(const TSteelStable& item) {
    QComboBox& types = *m_ui->cbBearType;
    QSignalBlocker quiet(&types);
    if (!showStoredPosition(types, item.BearType)) {
        // No position of the list fits: the stored caption is shown instead, and confirming
        // keeps what the item holds.
        types.setPlaceholderText(item.BearTypes);
    }
    ApplyBearType(types.currentIndex());
    for (const EditField& field : kEditFields) {
        (m_ui.get()->*field.edit)->setText(formatGeneral(item.*field.value));
    }
}

void SteelStableFields::FormToObject(TSteelStable& item) const {
    const QComboBox& types = *m_ui->cbBearType;
    storeShownPosition(types, item.BearType, item.BearTypes);
    for (const EditField& field : kEditFields) {
        // The disabled group escapes the range checks; a text there that does not convert
        // leaves the item's value rather than writing a made-up one.
        if (std::optional<double> value = parseFloat((m_ui.get()->*field.edit)->text())) {
            item.*field.value = *value;
        }
    }
}

bool SteelStableFields::SectionModulusCheck() {
    struct Pair {
        QLineEdit* net;
        QLineEdit* gross;
        const char16_t* message;
    };
    const Pair pairs[] = {
        {m_ui->edtwnx, m_ui->edtWx, u"对x轴的净截面抵抗矩不能大于毛截面抵抗矩！"},
        {m_ui->edtWny, m_ui->edtWy, u"对y轴的净截面抵抗矩不能大于毛截面抵抗矩！"},
    };
    for (const Pair& pair : pairs) {
        std::optional<double> net = parseFloat(pair.net->text());
        std::optional<double> gross = parseFloat(pair.gross->text());
        if (net && gross && *net > *gross) {
            ShowInfo(QString::fromUtf16(pair.message));
            pair.net->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

} // namespace tarvik
