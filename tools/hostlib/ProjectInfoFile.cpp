/*
 * Turns a JSON object of project information into the plug-in's TProjectInfo record.
 * projectInfoFields gives each accepted key and its kind in record order. fromJson checks each
 * value's JSON type, fills the record's slots kind by kind, and rejects keys the list lacks. Texts
 * are kept as code page 936 bytes in m_texts, and the record's text pointers point into them, so
 * every copy must re-aim those pointers. fromFile reads the object and puts the path before any
 * error.
 */
#include "ProjectInfoFile.h"

#include "JsonFile.h"

#include "platform/Codepage.h"
#include "platform/Error.h"

namespace tarvik::hostlib {

// The order must match the slot arrays in fromJson and pointIntoTexts: 11 Text, 2 Integer, 4
// Number and 1 Boolean entries, each kind filling its slots in the order listed.
const std::vector<ProjectInfoField>& projectInfoFields() {
    using Kind = ProjectInfoField::Kind;
    static const std::vector<ProjectInfoField> kFields = {
        {"projectName", Kind::Text},
        {"projectManager", Kind::Text},
        {"technicalLead", Kind::Text},
        {"structureType", Kind::Text},
        {"constructionCompany", Kind::Text},
        {"constructionSite", Kind::Text},
        {"storeysBelowGround", Kind::Integer},
        {"storeysAboveGround", Kind::Integer},
        {"investor", Kind::Text},
        {"designInstitute", Kind::Text},
        {"supervisingCompany", Kind::Text},
        {"geologicalSurvey", Kind::Text},
        {"buildingHeight", Kind::Number},
        {"totalFloorArea", Kind::Number},
        {"standardStoreyHeight", Kind::Number},
        {"constructionPeriod", Kind::Number},
        {"description", Kind::Text},
        {"includeInReport", Kind::Boolean},
    };
    return kFields;
}

// Copying m_record alone would leave its text pointers aimed at other's buffers, so they are
// re-aimed at this object's copies. The copy constructor also runs through here.
ProjectInfo& ProjectInfo::operator=(const ProjectInfo& other) {
    m_record = other.m_record;
    m_texts = other.m_texts;
    pointIntoTexts();
    return *this;
}

void ProjectInfo::pointIntoTexts() {
    const char** fields[] = {
        &m_record.ProjectName,      &m_record.ProjectManager,      &m_record.TechnicalLead,
        &m_record.StructureType,    &m_record.ConstructionCompany, &m_record.ConstructionSite,
        &m_record.Investor,         &m_record.DesignInstitute,     &m_record.SupervisingCompany,
        &m_record.GeologicalSurvey, &m_record.ProjectDescription};
    for (size_t i = 0; i < m_texts.size(); ++i) {
        *fields[i] = m_texts[i].constData();
    }
}

ProjectInfo ProjectInfo::fromJson(const QJsonObject& object) {
    using Kind = ProjectInfoField::Kind;
    ProjectInfo info;
    TProjectInfo& r = info.m_record;
    // The record's slots in the order of projectInfoFields(), kind by kind.
    int32_t* integers[] = {&r.StoreysBelowGround, &r.StoreysAboveGround};
    double* numbers[] = {&r.BuildingHeight, &r.TotalFloorArea, &r.StandardStoreyHeight,
                         &r.ConstructionPeriod};
    size_t text = 0;
    size_t integer = 0;
    size_t number = 0;
    QStringList known;
    for (const ProjectInfoField& field : projectInfoFields()) {
        const QString key = QString::fromLatin1(field.key);
        known << key;
        const QJsonValue value = object.value(key);
        // A missing key is accepted: it gives an empty text, 0 for numbers, and true for the
        // boolean through toBool(true).
        const bool given = !value.isUndefined();
        switch (field.kind) {
        case Kind::Text:
            if (given && !value.isString()) {
                throw Error(QStringLiteral("the project field \"%1\" must be a text").arg(key));
            }
            info.m_texts[text++] = toCp936(value.toString());
            break;
        case Kind::Integer:
            // 3.0 gives toInt 3 and passes. 2.5 can never equal toInt's result, so it raises.
            if (given && (!value.isDouble() || value.toDouble() != value.toInt())) {
                throw Error(
                    QStringLiteral("the project field \"%1\" must be a whole number").arg(key));
            }
            *integers[integer++] = value.toInt();
            break;
        case Kind::Number:
            if (given && !value.isDouble()) {
                throw Error(QStringLiteral("the project field \"%1\" must be a number").arg(key));
            }
            *numbers[number++] = value.toDouble();
            break;
        case Kind::Boolean:
            if (given && !value.isBool()) {
                throw Error(
                    QStringLiteral("the project field \"%1\" must be true or false").arg(key));
            }
            r.IncludeInReport = value.toBool(true) ? 1 : 0;
            break;
        }
    }
    // This runs only after the loop has filled known, so the message can list every accepted key.
    for (const QString& key : object.keys()) {
        if (!known.contains(key)) {
            throw Error(QStringLiteral("unknown project field \"%1\"; the fields are: %2")
                            .arg(key, known.join(QStringLiteral(", "))));
        }
    }
    // This is needed even when the return is elided, because no copy then runs to aim the
    // pointers.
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
