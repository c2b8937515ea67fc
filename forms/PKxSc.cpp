/*
 * Implements the earlier build's form frame. The constructor wires the tool strip's four buttons
 * to handlers through guardedSlot, and the first show copies the item into the controls. Before
 * saving defaults, before the report and on confirming, the buttons copy the controls back into
 * the item. EditCheckOnControls makes the form the event filter of the controls it hooks.
 * eventFilter hands each event to the exit handlers first, then applies the key and focus rules to
 * controls flagged with the kHooked property.
 */
#include "PKxSc.h"

#include "ui_PKxSc.h"

#include "FrameActions.h"
#include "FrameTool.h"

#include "framework/KxObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace tarvik {
namespace {

// The longest text the key filter lets a plain edit hold.
constexpr int kHookedEditMaxLength = 10;
// The dynamic property that flags a hooked control; eventFilter applies the key and focus rules
// only where it reads true.
const char* const kHooked = "tarvikEditCheck";

// Return on the main keyboard and Enter on the keypad count alike.
bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

TFm_PKxSc::TFm_PKxSc(QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_ui(std::make_unique<Ui::TFm_PKxSc>()) {
    m_ui->setupUi(this);
    setUpFormWindow(*this);

    TFrame_tool& tool = *m_ui->Frame_tool1;
    connect(
        tool.BitBtn1(), &QPushButton::clicked, this,
        guardedSlot("TFm_PKxSc.Frame_tool1BitBtn1Click", [this] { Frame_tool1BitBtn1Click(); }));
    connect(
        tool.BitBtn2(), &QPushButton::clicked, this,
        guardedSlot("TFm_PKxSc.Frame_tool1BitBtn2Click", [this] { Frame_tool1BitBtn2Click(); }));
    connect(
        tool.BitBtn3(), &QPushButton::clicked, this,
        guardedSlot("TFm_PKxSc.Frame_tool1BitBtn3Click", [this] { Frame_tool1BitBtn3Click(); }));
    // "确定" closes the form once its handler has run; a handler that failed leaves the form
    // open, so nothing half-written is taken as confirmed.
    connect(tool.BitBtn4(), &QPushButton::clicked, this,
            guardedSlot("TFm_PKxSc.Frame_tool1BitBtn4Click", [this] {
                Frame_tool1BitBtn4Click();
                accept();
            }));
}

TFm_PKxSc::~TFm_PKxSc() = default;

TFrame_tool* TFm_PKxSc::Frame_tool1() const {
    return m_ui->Frame_tool1;
}

QTextEdit* TFm_PKxSc::RxRichEdit1() const {
    return m_ui->RxRichEdit1;
}

QWidget* TFm_PKxSc::addClientPanel() {
    return addPlainPanel(*m_ui->clientPanel);
}

void TFm_PKxSc::ObjectToForm() {}
void TFm_PKxSc::FormToObject() {}

TKxObj& TFm_PKxSc::item() const {
    return itemOfForm(CalcObj, *this);
}

void TFm_PKxSc::showEvent(QShowEvent* event) {
    GuardedEvents<QDialog>::showEvent(event);
    // showEvent comes again after each hide and re-show; m_shown limits FormShow to the first
    // show, so the item does not overwrite what the person has typed since.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFm_PKxSc::FormShow() {
    ObjectToForm();
    // Cleared after the controls are filled, so the manager reads only changes made once the form
    // is open.
    DataChanged = false;
}

void TFm_PKxSc::Frame_tool1BitBtn1Click() {
    SaveDefaultsAsked(item(), [this] { FormToObject(); });
}

void TFm_PKxSc::Frame_tool1BitBtn2Click() {
    LoadDefaultsAsked(item(), [this] { ObjectToForm(); });
}

void TFm_PKxSc::Frame_tool1BitBtn3Click() {
    ReportAction(*m_ui->Frame_tool1->BitBtn3(), item(), *this, [this] { FormToObject(); });
}

void TFm_PKxSc::Frame_tool1BitBtn4Click() {
    // Deliberately unchecked: each field has been checked when it was left.
    FormToObject();
}

bool TFm_PKxSc::CheckRange(QLineEdit* edit, double lower, double upper) {
    // Cleared before the check so that InputError reflects this call alone.
    InputError = false;
    return guarded(
        "TFm_PKxSc.CheckRange",
        [&] {
            const bool passed = checkEditRange(edit, lower, upper, false);
            InputError = !passed;
            return passed;
        },
        true);
}

void TFm_PKxSc::setExitHandler(QLineEdit* edit, std::function<void()> handler) {
    m_exitHandlers.set(edit, std::move(handler), *this);
}

void TFm_PKxSc::MarkObjModified() {
    // With no item set there is nothing to mark.
    if (CalcObj) {
        CalcObj->setModified(true);
    }
}

void TFm_PKxSc::EditCheckOnControls(QWidget* container) {
    if (!container) {
        return;
    }
    // children() lists only direct children, so controls inside nested panels are hooked only if
    // that panel is passed in its own call.
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control) {
            continue;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setProperty(kHooked, true);
            edit->installEventFilter(this);
            // Qt::UniqueConnection keeps a second call on the same container from connecting the
            // marker twice.
            connect(edit, &QLineEdit::textChanged, this, &TFm_PKxSc::MarkObjModified,
                    Qt::UniqueConnection);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            connect(combo, &QComboBox::currentIndexChanged, this, &TFm_PKxSc::MarkObjModified,
                    Qt::UniqueConnection);
        } else if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control)) {
            // These get no signal connection; taking the focus marks the item instead, in
            // filterHookedEvent.
            control->setProperty(kHooked, true);
            control->installEventFilter(this);
        }
    }
}

bool TFm_PKxSc::eventFilter(QObject* watched, QEvent* event) {
    return guarded(
        "TFm_PKxSc.eventFilter",
        [&] {
            if (auto* control = qobject_cast<QWidget*>(watched)) {
                // Exit handlers see every event of every watched widget, hooked or not, before the
                // key rules can consume it.
                m_exitHandlers.onEvent(control, *event);
                if (control->property(kHooked).toBool() && filterHookedEvent(*control, *event)) {
                    return true;
                }
            }
            return GuardedEvents<QDialog>::eventFilter(watched, event);
        },
        true);
}

bool TFm_PKxSc::filterHookedEvent(QWidget& control, QEvent& event) {
    // Line edits are left out here: their focus-in fails the key-press test below and passes
    // through unchanged.
    if (event.type() == QEvent::FocusIn && !qobject_cast<QLineEdit*>(&control)) {
        // The window taking the keyboard back (or first, on opening) is no choice of the
        // person's.
        if (static_cast<QFocusEvent&>(event).reason() != Qt::ActiveWindowFocusReason) {
            // Focus from Tab, a mouse click or a shortcut counts as a touch, so the item is marked
            // even if the value then stays the same.
            MarkObjModified();
        }
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(&control);
    if (!edit || event.type() != QEvent::KeyPress) {
        return false;
    }
    auto& key = static_cast<QKeyEvent&>(event);
    if (isEnter(key)) {
        // Enter checks the field at once; it does not also confirm the form past a failed
        // check.
        m_exitHandlers.run(edit);
        return true;
    }
    const QString typed = key.text();
    // Only a single printable character with no command modifier is filtered; texts below 0x20 are
    // control characters and pass.
    if (typed.size() != 1 || typed[0] < QChar(0x20) ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false; // navigation, deletion and shortcuts keep their meaning
    }
    // The cap is set on the first printable key, not at hooking time. inherits compares the class
    // name Qt records, so an edit whose class is tarvik::TKxEdit keeps its own limit.
    if (!edit->inherits("tarvik::TKxEdit")) {
        edit->setMaxLength(kHookedEditMaxLength);
    }
    const QChar ch = typed[0];
    // Any other single printable character is consumed. For example, '5' and '.' reach the edit,
    // while '-', 'e' and ',' are dropped.
    return !((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.'));
}

} // namespace tarvik
