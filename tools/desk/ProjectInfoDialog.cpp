#include "ProjectInfoDialog.h"

#include "ui_ProjectInfoDialog.h"

#include "DeskMessages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace tarvik::desk {
namespace {

enum class FieldKind { Text, Integer, Number };

struct Field {
    const char* key;    // the name in the project file
    const char* widget; // the control in the .ui file
    FieldKind kind;
};

// The project-information record's fields (the description and the check box apart).
constexpr Field kFields[] = {
    {"projectName", "edtProjectName", FieldKind::Text},
    {"projectManager", "edtProjectManager", FieldKind::Text},
    {"technicalLead", "edtTechnicalLead", FieldKind::Text},
    {"structureType", "edtStructureType", FieldKind::Text},
    {"constructionCompany", "edtConstructionCompany", FieldKind::Text},
    {"constructionSite", "edtConstructionSite", FieldKind::Text},
    {"storeysBelowGround", "spnStoreysBelowGround", FieldKind::Integer},
    {"storeysAboveGround", "spnStoreysAboveGround", FieldKind::Integer},
    {"investor", "edtInvestor", FieldKind::Text},
    {"designInstitute", "edtDesignInstitute", FieldKind::Text},
    {"supervisingCompany", "edtSupervisingCompany", FieldKind::Text},
    {"geologicalSurvey", "edtGeologicalSurvey", FieldKind::Text},
    {"buildingHeight", "edtBuildingHeight", FieldKind::Number},
    {"totalFloorArea", "edtTotalFloorArea", FieldKind::Number},
    {"standardStoreyHeight", "edtStandardStoreyHeight", FieldKind::Number},
    {"constructionPeriod", "edtConstructionPeriod", FieldKind::Number},
};
const QString kDescription = QStringLiteral("description");
const QString kIncludeInReport = QStringLiteral("includeInReport");

// Numbers are shown and read in the plain form a project file holds ("79.8"), whatever the
// desktop's language, in the shortest form that reads back as the same number, so that opening
// and confirming the dialog never changes a value.
QString numberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

TProjectInfoDialog::TProjectInfoDialog(QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_ui(std::make_unique<Ui::TProjectInfoDialog>()) {
    m_ui->setupUi(this);
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this,
            guardedSlot("TProjectInfoDialog.accepted", [this] { accept(); }));
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this,
            guardedSlot("TProjectInfoDialog.rejected", [this] { reject(); }));
}

TProjectInfoDialog::~TProjectInfoDialog() = default;

void TProjectInfoDialog::setInfo(const QJsonObject& info) {
    m_loaded = info;
    for (const Field& field : kFields) {
        QJsonValue value = info.value(QLatin1String(field.key));
        switch (field.kind) {
        case FieldKind::Text:
            findChild<QLineEdit*>(QLatin1String(field.widget))->setText(value.toString());
            break;
        case FieldKind::Integer:
            findChild<QSpinBox*>(QLatin1String(field.widget))->setValue(value.toInt());
            break;
        case FieldKind::Number:
            findChild<QLineEdit*>(QLatin1String(field.widget))
                ->setText(numberText(value.toDouble()));
            break;
        }
    }
    m_ui->memDescription->setPlainText(info.value(kDescription).toString());
    m_ui->chkIncludeInReport->setChecked(info.value(kIncludeInReport).toBool(true));
}

QJsonObject TProjectInfoDialog::info() const {
    QJsonObject info = m_loaded;
    for (const Field& field : kFields) {
        QString key = QLatin1String(field.key);
        switch (field.kind) {
        case FieldKind::Text:
            info[key] = findChild<QLineEdit*>(QLatin1String(field.widget))->text();
            break;
        case FieldKind::Integer:
            info[key] = findChild<QSpinBox*>(QLatin1String(field.widget))->value();
            break;
        case FieldKind::Number:
            info[key] = QLocale::c().toDouble(
                findChild<QLineEdit*>(QLatin1String(field.widget))->text().trimmed());
            break;
        }
    }
    info[kDescription] = m_ui->memDescription->toPlainText();
    info[kIncludeInReport] = m_ui->chkIncludeInReport->isChecked();
    return info;
}

bool TProjectInfoDialog::checkNumbers() {
    for (const Field& field : kFields) {
        if (field.kind != FieldKind::Number) {
            continue;
        }
        auto* edit = findChild<QLineEdit*>(QLatin1String(field.widget));
        bool ok = false;
        double value = QLocale::c().toDouble(edit->text().trimmed(), &ok);
        if (ok && std::isfinite(value)) {
            continue;
        }
        auto* label = findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(field.widget + 3));
        showInfo(QStringLiteral("%1必须是数字。").arg(label->text()));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

void TProjectInfoDialog::accept() {
    if (checkNumbers()) {
        QDialog::accept();
    }
}

} // namespace tarvik::desk
