#include "ProjectInfoFile.h"

#include "JsonFile.h"

#include "platform/Codepage.h"
#include "platform/Error.h"


namespace tarvik::hostlib {
namespace {

// The text fields in the order of ProjectInfo's text slots.
const char* const kTextFields[] = {
    "projectName",     "projectManager",     "technicalLead",    "structureType",
    "constructionCompany", "constructionSite", "investor",       "designInstitute",
    "supervisingCompany",  "geologicalSurvey", "description"};
const char* const kIntegerFields[] = {"storeysBelowGround", "storeysAboveGround"};
const char* const kNumberFields[] = {"buildingHeight", "totalFloorArea", "standardStoreyHeight",
                                     "constructionPeriod"};

} // namespace

ProjectInfo& ProjectInfo::operator=(const ProjectInfo& other) {
    m_record = other.m_record;
    m_texts = other.m_texts;
    pointIntoTexts();
    return *this;
}

void ProjectInfo::pointIntoTexts() {
    const char** fields[] = {&m_record.ProjectName,         &m_record.ProjectManager,
                            &m_record.TechnicalLead,       &m_record.StructureType,
                            &m_record.ConstructionCompany, &m_record.ConstructionSite,
                            &m_record.Investor,            &m_record.DesignInstitute,
                            &m_record.SupervisingCompany,  &m_record.GeologicalSurvey,
                            &m_record.ProjectDescription};
    for (size_t i = 0; i < m_texts.size(); ++i) {
        *fields[i] = m_texts[i].constData();
    }
}

ProjectInfo ProjectInfo::fromJson(const QJsonObject& object) {
    ProjectInfo info;
    QStringList known;
    for (size_t i = 0; i < std::size(kTextFields); ++i) {
        QString field = QString::fromLatin1(kTextFields[i]);
        known << field;
        QJsonValue value = object.value(field);
        if (!value.isUndefined() && !value.isString()) {
            throw Error(QStringLiteral("the project field \"%1\" must be a text").arg(field));
        }
        info.m_texts[i] = toCp936(value.toString());
    }
    int32_t* integers[] = {&info.m_record.StoreysBelowGround, &info.m_record.StoreysAboveGround};
    for (size_t i = 0; i < std::size(kIntegerFields); ++i) {
        QString field = QString::fromLatin1(kIntegerFields[i]);
        known << field;
        QJsonValue value = object.value(field);
        if (!value.isUndefined() && (!value.isDouble() || value.toDouble() != value.toInt())) {
            throw Error(QStringLiteral("the project field \"%1\" must be a whole number").arg(field));
        }
        *integers[i] = value.toInt();
    }
    double* numbers[] = {&info.m_record.BuildingHeight, &info.m_record.TotalFloorArea,
                         &info.m_record.StandardStoreyHeight, &info.m_record.ConstructionPeriod};
    for (size_t i = 0; i < std::size(kNumberFields); ++i) {
        QString field = QString::fromLatin1(kNumberFields[i]);
        known << field;
        QJsonValue value = object.value(field);
        if (!value.isUndefined() && !value.isDouble()) {
            throw Error(QStringLiteral("the project field \"%1\" must be a number").arg(field));
        }
        *numbers[i] = value.toDouble();
    }
    known << QStringLiteral("includeInReport");
    QJsonValue include = object.value(QStringLiteral("includeInReport"));
    if (!include.isUndefined() && !include.isBool()) {
        throw Error(QStringLiteral("the project field \"includeInReport\" must be true or false"));
    }
    info.m_record.IncludeInReport = include.toBool(true) ? 1 : 0;
    for (const QString& key : object.keys()) {
        if (!known.contains(key)) {
            throw Error(QStringLiteral("unknown project field \"%1\"; the fields are: %2")
                            .arg(key, known.join(QStringLiteral(", "))));
        }
    }
    info.pointIntoTexts();
    return info;
}

ProjectInfo ProjectInfo::fromFile(const QString& path) {
    QJsonObject object = readJsonObject(path, QStringLiteral("the project information"));
    try {
        return fromJson(object);
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

} // namespace tarvik::hostlib
