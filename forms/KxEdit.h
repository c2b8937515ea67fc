// The numeric entry control of the input forms: keystrokes are filtered down to digits and one
// decimal point, the text can be normalised and range-checked when the control is left, and an
// error flag tells the form whether the last check failed.
#pragma once

#include <QLineEdit>

#include <functional>

class QKeyEvent;

namespace tarvik {

// Skins are not drawn in this build; a control that holds one shows its messages through the
// dialog service instead of the plain box. Never owned by the control.
class TSkinData;

enum class TNumEditType { EditInt, EditFloat };

class TKxEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(float Numb READ Numb WRITE setNumb)
    Q_PROPERTY(int Mydec READ Mydec WRITE setMydec)
    Q_PROPERTY(bool ShowError READ ShowError WRITE setShowError)
    Q_PROPERTY(bool SetMaxValue READ SetMaxValue WRITE setSetMaxValue)
    Q_PROPERTY(
        bool IncludeUpperLimitValue READ IncludeUpperLimitValue WRITE setIncludeUpperLimitValue)
    Q_PROPERTY(
        bool IncludeLowerLimitValue READ IncludeLowerLimitValue WRITE setIncludeLowerLimitValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(bool FormatNumPoint READ FormatNumPoint WRITE setFormatNumPoint)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(bool IsCheckDataValidatiy READ IsCheckDataValidatiy WRITE setIsCheckDataValidatiy)

public:
    // The control's ordinary key-press event: it sees a typed character after the control's own
    // filter let it through, and discards it by setting it to the null character.
    using KeyPressHandler = std::function<void(TKxEdit& edit, QChar& key)>;
    // The control's ordinary key-up event.
    using KeyUpHandler = std::function<void(TKxEdit& edit, QKeyEvent& event)>;

    explicit TKxEdit(QWidget* parent = nullptr);

    // The text as a number through a 32-bit float; a text that does not parse reads 0 and is
    // emptied.
    float Numb();
    // The shortest general form of the value after it has passed through a 32-bit float.
    void setNumb(float value);

    int Mydec() const { return m_mydec; }
    // 0 or less stores 2; a decimal edit that formats its point is padded to the new decimals.
    void setMydec(int decimals);

    TNumEditType EditType() const { return m_editType; }
    // Switching to decimal entry pads the text's decimals; to integer entry, the text becomes "0".
    void setEditType(TNumEditType type);

    bool ShowError() const { return m_showError; }
    void setShowError(bool on) { m_showError = on; }
    bool SetMaxValue() const { return m_setMaxValue; }
    void setSetMaxValue(bool on) { m_setMaxValue = on; }
    bool IncludeUpperLimitValue() const { return m_includeUpper; }
    void setIncludeUpperLimitValue(bool on) { m_includeUpper = on; }
    bool IncludeLowerLimitValue() const { return m_includeLower; }
    void setIncludeLowerLimitValue(bool on) { m_includeLower = on; }
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    double MinValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    TSkinData* Skindate() const { return m_skin; }
    void setSkindate(TSkinData* skin) { m_skin = skin; }
    bool FormatNumPoint() const { return m_formatNumPoint; }
    void setFormatNumPoint(bool on) { m_formatNumPoint = on; }
    QString Version() const { return m_version; }
    void setVersion(const QString& version) { m_version = version; }
    bool IsCheckDataValidatiy() const { return m_checkOnExit; }
    void setIsCheckDataValidatiy(bool on) { m_checkOnExit = on; }

    // Whether the last range check failed (or the text could not be converted).
    bool HasError() const { return m_hasError; }

    // Normalises and range-checks the text; True when it passed. A failure has been shown to the
    // user; nothing is raised.
    bool CheckValue();
    // What leaving the control does: CheckValue when IsCheckDataValidatiy is set.
    void DoExit();

    // A text with a decimal point gets zeros until it has Mydec decimals; a text without one
    // gets the point and Mydec zeros, so that padding never changes the value.
    QString PadDecimals(const QString& text) const;

    void setOnKeyPress(KeyPressHandler handler) { m_onKeyPress = std::move(handler); }
    void setOnKeyUp(KeyUpHandler handler) { m_onKeyUp = std::move(handler); }

signals:
    // The control's ordinary exit notification, raised at the end of a check that ran to its end.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool acceptsKey(QChar key) const;
    void showWarning(const QString& message);

    int m_mydec = 2;
    TNumEditType m_editType = TNumEditType::EditFloat;
    bool m_showError = true;
    bool m_setMaxValue = true;
    bool m_includeUpper = true;
    bool m_includeLower = true;
    double m_maxValue = 0;
    double m_minValue = 0;
    TSkinData* m_skin = nullptr;
    bool m_formatNumPoint = false;
    QString m_version = QStringLiteral("20070412");
    bool m_checkOnExit = false;
    bool m_hasError = false;
    bool m_checking = false;
    KeyPressHandler m_onKeyPress;
    KeyUpHandler m_onKeyUp;
};

// Checks the visible, enabled numeric edits of the container, looking inside group boxes and
// plain panels but no other kind of container; stops at the first that fails (so at most one
// message is shown) and returns False then.
bool ValidateEdits(QWidget& container);

// Whether a visible numeric edit of the container was changed by hand since its text was last
// set, looking inside group boxes, plain panels, page controls and their pages.
bool AnyEditModified(QWidget& container);

// Whether the input checks look inside the control: a group box, or a panel in the sense of
// the forms (a plain widget or a plain frame, not a derived container such as a scroll area
// or a tab page stack).
bool isPanelOrGroupBox(const QObject& object);

} // namespace tarvik
