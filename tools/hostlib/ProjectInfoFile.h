// Project information for reports, read from a small JSON object with named fields.
#pragma once

#include <tarvik/tarvik.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <vector>

namespace tarvik::hostlib {

// One of the eighteen fields of the project information, as the JSON object names it.
struct ProjectInfoField {
    enum class Kind { Text, Integer, Number, Boolean };
    const char* key;
    Kind kind;
};

// The fields in the order of the record the plug-in reads.
const std::vector<ProjectInfoField>& projectInfoFields();

// A project-information record and the code page 936 texts it points into.
class ProjectInfo {
public:
    // Raises an Error naming the field for a field of the wrong kind or an unknown field.
    static ProjectInfo fromJson(const QJsonObject& object);
    static ProjectInfo fromFile(const QString& path);

    const TProjectInfo& record() const { return m_record; }

    ProjectInfo() = default;
    ProjectInfo(const ProjectInfo& other) { *this = other; }
    ProjectInfo& operator=(const ProjectInfo& other);

private:
    void pointIntoTexts();

    TProjectInfo m_record{};
    std::array<QByteArray, 11> m_texts;
};

} // namespace tarvik::hostlib
