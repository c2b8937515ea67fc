/*
 * Moves project information between a JSON object and the dialog's controls, one field at a time
 * in the order hostlib::projectInfoFields() gives, finding each field's control by a name built
 * from its key and kind. setInfo keeps the object it was given and fills the controls, and info()
 * starts from that kept copy and writes over only the known keys, so keys the dialog has no
 * control for pass through unchanged. Confirming the dialog first runs checkNumbers, and the
 * dialog closes only when every number field parses.
 */
#include "ProjectInfoDialog.h"

#include "ui_ProjectInfoDialog.h"

#include "DeskMessages.h"

#include "hostlib/ProjectInfoFile.h"
#include "platform/Numbers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tarvik::desk {
namespace {

using hostlib::ProjectInfoField;
using Kind = ProjectInfoField::Kind;

// The key with its first letter raised: "projectName" gives "ProjectName".
QString widgetStem(const ProjectInfoField& field) {
    QString stem = QString::fromLatin1(field.key);
    stem[0] = stem[0].toUpper();
    return stem;
}

// The control that shows a field is named after its key, with the prefix of its kind of
// control: "edtProjectName", "spnStoreysAboveGround", "chkIncludeInReport".
QWidget* control(const QObject& dialog, const ProjectInfoField& field) {
    // Text and Number fields both use the "edt" prefix, so a Number field is always looked up as a
    // line edit.
    const char* prefix = field.kind == Kind::Integer   ? "spn"
                         : field.kind == Kind::Boolean ? "chk"
                                                       : "edt";
    // findChild searches all descendants by object name and gives null when no control carries
    // that name.
    return dialog.findChild<QWidget*>(QLatin1String(prefix) + widgetStem(field));
}

// Numbers are shown and read in the plain form a project file holds ("79.8"), whatever the
// desktop's language, in the shortest form that reads back as the same number, so that opening
// and confirming the dialog never changes a value.
QString numberText(double value) {
    // QString::number ignores the desktop locale, so the decimal point stays a dot; with the
    // shortest form, 79.8 shows as "79.8" rather than as its longer binary expansion.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

TProjectInfoDialog::TProjectInfoDialog(QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_ui(std::make_unique<Ui::TProjectInfoDialog>()) {
    m_ui->setupUi(this);
    // The OK and Cancel buttons get captions of their own in place of the style's default texts.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // accept() is this class's override, so OK goes through checkNumbers before the dialog can
    // close.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this,
            guardedSlot("TProjectInfoDialog.accepted", [this] { accept(); }));
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this,
            guardedSlot("TProjectInfoDialog.rejected", [this] { reject(); }));
}

TProjectInfoDialog::~TProjectInfoDialog() = default;

void TProjectInfoDialog::setInfo(const QJsonObject& info) {
    // Kept so that info() can return the fields that have no control here.
    m_loaded = info;
    for (const ProjectInfoField& field : hostlib::projectInfoFields()) {
        const QJsonValue value = info.value(QLatin1String(field.key));
        QWidget* shown = control(*this, field);
        switch (field.kind) {
        case Kind::Text:
            // A Text field may be shown either by a multi-line or by a single-line edit; the cast
            // tells which one the form uses.
            if (auto* lines = qobject_cast<QPlainTextEdit*>(shown)) {
                lines->setPlainText(value.toString());
            } else {
                qobject_cast<QLineEdit*>(shown)->setText(value.toString());
            }
            break;
        case Kind::Integer:
            qobject_cast<QSpinBox*>(shown)->setValue(value.toInt());
            break;
        case Kind::Number:
            // A missing or non-numeric value reads as 0 and so shows as "0".
            qobject_cast<QLineEdit*>(shown)->setText(numberText(value.toDouble()));
            break;
        case Kind::Boolean:
            // The default true makes a missing or non-boolean value show as a ticked box.
            qobject_cast<QCheckBox*>(shown)->setChecked(value.toBool(true));
            break;
        }
    }
}

QJsonObject TProjectInfoDialog::info() const {
    QJsonObject info = m_loaded;
    for (const ProjectInfoField& field : hostlib::projectInfoFields()) {
        const QString key = QLatin1String(field.key);
        QWidget* shown = control(*this, field);
        switch (field.kind) {
        case Kind::Text:
            if (auto* lines = qobject_cast<QPlainTextEdit*>(shown)) {
                info[key] = lines->toPlainText();
            } else {
                info[key] = qobject_cast<QLineEdit*>(shown)->text();
            }
            break;
        case Kind::Integer:
            info[key] = qobject_cast<QSpinBox*>(shown)->value();
            break;
        case Kind::Number:
            // Text that parseFloat cannot read is stored as 0; accept() keeps this from happening
            // by running checkNumbers first.
            info[key] = parseFloat(qobject_cast<QLineEdit*>(shown)->text()).value_or(0.0);
            break;
        case Kind::Boolean:
            info[key] = qobject_cast<QCheckBox*>(shown)->isChecked();
            break;
        }
    }
    return info;
}

bool TProjectInfoDialog::checkNumbers() {
    for (const ProjectInfoField& field : hostlib::projectInfoFields()) {
        if (field.kind != Kind::Number) {
            continue;
        }
        auto* edit = qobject_cast<QLineEdit*>(control(*this, field));
        if (parseFloat(edit->text())) {
            continue;
        }
        // The field's label, named "lbl" plus the same stem, supplies the field's name for the
        // message.
        auto* label = findChild<QLabel*>(QStringLiteral("lbl") + widgetStem(field));
        showInfo(QStringLiteral("%1必须是数字。").arg(label->text()));
        // Selecting the whole text lets the person type over the bad value at once.
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

void TProjectInfoDialog::accept() {
    // When a number is bad, the dialog stays open and keeps what was typed.
    if (checkNumbers()) {
        QDialog::accept();
    }
}

} // namespace tarvik::desk
