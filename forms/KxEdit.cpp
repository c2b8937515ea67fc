#include "KxEdit.h"

#include "output/util/Messages.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/FormatPattern.h"
#include "platform/Numbers.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QStackedWidget>
#include <QTabWidget>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvik {
namespace {

constexpr QChar kBackspace(8);
constexpr QChar kEnter(13);

// One row per range mode: whether the upper bound counts, which comparisons hold the bounds
// themselves, and the two messages (%1 the lower bound, %2 the upper).
struct RangeMode {
    bool bounded;
    bool includeLower;
    bool includeUpper;
    const char* floatMessage;
    const char* intMessage;

    template <class T> bool admits(T v, T lo, T hi) const {
        if (!bounded) {
            return v > lo;
        }
        return (includeLower ? lo <= v : lo < v) && (includeUpper ? v <= hi : v < hi);
    }
};

constexpr RangeMode kRangeModes[] = {
    {true, true, true, "请输入 %1 (包含) 到 %2 (包含) 之间的实数！",
     "请输入 %1 (包含) 到 %2 (包含) 之间的整数！"},
    {true, false, true, "请输入 %1 (不包含) 到 %2 (包含) 之间的实数！",
     "请输入 %1 (不包含) 到 %2 (包含) 之间的整数！"},
    {true, true, false, "请输入 %1 (包含) 到 %2 (不包含) 之间的实数！",
     "请输入 %1 (包含) 到 %2 (不包含) 之间的整数，包含最小值，不包含最大值！"},
    {true, false, false, "请输入 %1 (不包含) 到 %2 (不包含) 之间的实数！",
     "请输入 %1 (不包含) 到 %2 (不包含) 之间的整数！"},
    // Only a strict lower bound; the Include flags are not looked at.
    {false, false, false, "请输入大于 %1 的实数！", "请输入大于 %1 的整数！"},
};

// The earlier build's edit always includes both bounds and names them plainly.
constexpr RangeMode kEarlyRangeMode = {true, true, true, "请输入 %1 到 %2 之间的实数！",
                                       "请输入 %1 到 %2 之间的整数！"};

const RangeMode& rangeMode(bool setMaxValue, bool includeLower, bool includeUpper) {
    if (isEarlyBuild()) {
        return kEarlyRangeMode;
    }
    for (const RangeMode& mode : kRangeModes) {
        if (!setMaxValue ? !mode.bounded
                         : mode.bounded && mode.includeLower == includeLower &&
                               mode.includeUpper == includeUpper) {
            return mode;
        }
    }
    return kRangeModes[0];
}

// Raised inside CheckValue for a text that is no number; CheckValue turns it into "数据非法！".
double decimalOf(const QString& text) {
    std::optional<double> value = parseFloat(text);
    if (!value) {
        throw Error(QStringLiteral("not a number: %1").arg(text));
    }
    return *value;
}

int32_t integerOf(const QString& text) {
    std::optional<int32_t> value = parseInteger(text);
    if (!value) {
        throw Error(QStringLiteral("not an integer: %1").arg(text));
    }
    return *value;
}

// Rounds to the given decimals as the comparison needs it: divide by 10^-d, round half to
// even, multiply back.
long double roundToDecimals(long double value, int decimals) {
    long double factor = std::pow(10.0L, -decimals);
    return roundHalfEven(value / factor) * factor;
}

int64_t truncatedBound(double bound) {
    if (!std::isfinite(bound) || std::fabs(bound) >= 9.2e18) {
        throw Error(QStringLiteral("bound out of the integer range"));
    }
    return static_cast<int64_t>(std::trunc(bound));
}

// The text is empty or holds nothing but a sign or a point.
bool holdsNoNumber(const QString& trimmed) {
    return trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("-");
}

// Fixed notation with the given decimals and 9 significant digits before the point; a larger
// value is written in the general form, as the edit's 8 characters never hold one anyway.
QString fixedWithPrecision9(double value, int decimals) {
    if (std::fabs(value) >= 1e9) {
        return formatGeneral(value, 9);
    }
    return formatFixed(value, decimals);
}

} // namespace

bool isPanelOrGroupBox(const QObject& object) {
    const QMetaObject* kind = object.metaObject();
    return qobject_cast<const QGroupBox*>(&object) != nullptr ||
           kind == &QFrame::staticMetaObject || kind == &QWidget::staticMetaObject;
}

TKxEdit::TKxEdit(QWidget* parent) : QLineEdit(parent) {
    setText(QStringLiteral("0.00"));
    setMaxLength(8);
}

float TKxEdit::Numb() {
    std::optional<double> value;
    if (m_editType == TNumEditType::EditFloat) {
        value = parseFloat(text());
    } else if (std::optional<int32_t> integer = parseInteger(text())) {
        value = *integer;
    }
    if (!value) {
        clear();
        return 0;
    }
    return static_cast<float>(*value);
}

void TKxEdit::setNumb(float value) {
    setText(formatGeneral(static_cast<long double>(value), 15));
}

void TKxEdit::setMydec(int decimals) {
    if (decimals <= 0) {
        m_mydec = 2;
        return;
    }
    m_mydec = decimals;
    if (m_editType == TNumEditType::EditFloat && m_formatNumPoint) {
        setText(PadDecimals(text().trimmed()));
    }
}

void TKxEdit::setEditType(TNumEditType type) {
    if (type == m_editType) {
        return;
    }
    m_editType = type;
    if (type == TNumEditType::EditFloat) {
        setText(PadDecimals(text().trimmed()));
    } else {
        setText(QStringLiteral("0"));
    }
}

QString TKxEdit::PadDecimals(const QString& text) const {
    if (text.isEmpty()) {
        return text;
    }
    int point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        return text + QLatin1Char('.') + QString(m_mydec, QLatin1Char('0'));
    }
    int missing = m_mydec - (text.size() - point - 1);
    return missing > 0 ? text + QString(missing, QLatin1Char('0')) : text;
}

bool TKxEdit::acceptsKey(QChar key) const {
    if (key == kBackspace || key == kEnter ||
        (key >= QLatin1Char('0') && key <= QLatin1Char('9'))) {
        return true;
    }
    // The earlier build lets a sign start the text.
    if (isEarlyBuild() && key == QLatin1Char('-') && text().isEmpty()) {
        return true;
    }
    if (m_editType == TNumEditType::EditInt) {
        return false;
    }
    // The whole text is looked at, not the selection the key would replace.
    if (key == QLatin1Char('.')) {
        return !text().contains(key);
    }
    QString separator = QLocale().decimalPoint();
    if (separator.size() == 1 && separator != QLatin1String(".") && key == separator.front()) {
        return !text().contains(key);
    }
    return false;
}

void TKxEdit::keyPressEvent(QKeyEvent* event) {
    // Only typed characters are filtered; navigation, deletion and shortcuts (Ctrl+V pastes, and
    // a pasted text is judged by the range check) keep their ordinary meaning.
    QString typed = event->text();
    bool command =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed.size() != 1 || command) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = typed.front();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        key = kEnter;
    }
    if (!key.isPrint() && key != kBackspace && key != kEnter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!acceptsKey(key)) {
        event->accept();
        return;
    }
    QChar handled = key;
    if (m_onKeyPress) {
        m_onKeyPress(*this, handled);
    }
    if (handled.isNull()) {
        event->accept();
    } else if (handled != key && handled.isPrint()) {
        insert(QString(handled));
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void TKxEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (m_onKeyUp) {
        m_onKeyUp(*this, *event);
    }
}

void TKxEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window taking the keyboard (a message box, a menu) is no leaving of the control.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        return;
    }
    DoExit();
}

void TKxEdit::DoExit() {
    // The earlier build's edit checks itself whenever it is left.
    if ((m_checkOnExit || isEarlyBuild()) && !m_checking) {
        CheckValue();
    }
}

void TKxEdit::showWarning(const QString& message) {
    if (m_skin && !isEarlyBuild()) {
        ShowInfo(message);
    } else {
        ShowSystemMessage(message);
    }
}

bool TKxEdit::CheckValue() {
    // The message boxes below take the focus; leaving the control meanwhile checks nothing.
    m_checking = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_checking};

    const bool decimal = m_editType == TNumEditType::EditFloat;
    bool passed = true;
    try {
        if (m_showError) {
            if (holdsNoNumber(text().trimmed())) {
                setText(decimal ? QStringLiteral("0.0") : QStringLiteral("0"));
            }
            if (decimal && m_formatNumPoint) {
                setText(fixedWithPrecision9(decimalOf(text()), m_mydec));
            }
        }
        if (m_showError && m_minValue != m_maxValue) {
            m_hasError = false;
            const RangeMode& mode = rangeMode(m_setMaxValue, m_includeLower, m_includeUpper);
            bool valid = false;
            QString loText;
            QString hiText;
            if (decimal) {
                long double lo = roundToDecimals(m_minValue, m_mydec);
                long double hi = roundToDecimals(m_maxValue, m_mydec);
                valid = mode.admits(roundToDecimals(decimalOf(text()), m_mydec), lo, hi);
                loText = formatGeneral(lo);
                hiText = formatGeneral(hi);
            } else {
                valid = mode.admits(int64_t{integerOf(text())}, truncatedBound(m_minValue),
                                    truncatedBound(m_maxValue));
                loText = formatFixed(m_minValue, 0);
                hiText = formatFixed(m_maxValue, 0);
            }
            QString message =
                QString::fromUtf8(decimal ? mode.floatMessage : mode.intMessage).arg(loText);
            if (mode.bounded) {
                message = message.arg(hiText);
            }
            if (!valid) {
                showWarning(message);
                m_hasError = true;
                setFocus();
                selectAll();
                passed = false;
            }
        }
    } catch (...) {
        ShowSystemMessage(isEarlyBuild() ? QStringLiteral("数据非法，自动置为0！")
                                         : QStringLiteral("数据非法！"));
        m_hasError = true;
        setText(QStringLiteral("0"));
        return false;
    }
    // Outside the guarded block: a failing exit handler is no invalid number.
    emit exited();
    return passed;
}

bool ValidateEdits(QWidget& container) {
    for (QObject* child : container.children()) {
        if (auto* edit = qobject_cast<TKxEdit*>(child)) {
            if (!edit->isHidden() && edit->isEnabled()) {
                edit->setShowError(true);
                edit->DoExit();
                if (edit->HasError()) {
                    return false;
                }
            }
        } else if (child->isWidgetType() && isPanelOrGroupBox(*child)) {
            if (!ValidateEdits(static_cast<QWidget&>(*child))) {
                return false;
            }
        }
    }
    return true;
}

bool AnyEditModified(QWidget& container) {
    for (QObject* child : container.children()) {
        if (auto* edit = qobject_cast<TKxEdit*>(child)) {
            if (!edit->isHidden() && edit->isModified()) {
                return true;
            }
        } else if (child->isWidgetType() &&
                   (isPanelOrGroupBox(*child) || qobject_cast<QTabWidget*>(child) ||
                    qobject_cast<QStackedWidget*>(child))) {
            if (AnyEditModified(static_cast<QWidget&>(*child))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace tarvik
