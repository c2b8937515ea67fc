// Project information for reports, read from a small JSON file with named fields.
#pragma once

#include <tarvik/tarvik.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>

namespace tarvik::hostlib {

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
