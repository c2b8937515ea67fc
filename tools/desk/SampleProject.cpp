/*
 * Builds the built-in sample project. sampleProjectInfo reads the project information embedded as
 * a Qt resource. fillSampleProject stores that information, then makes a folder with two renamed
 * items, two top-level items and one removed item, looking up each item type by its config key.
 */
#include "SampleProject.h"

#include "hostlib/ProjectModel.h"

#include "platform/Error.h"

#include <QFile>
#include <QJsonDocument>

namespace tarvik::desk {

using hostlib::ProjectModel;

QJsonObject sampleProjectInfo() {
    // The repository's sample, built into the program.
    QFile file(QStringLiteral(":/sample-project.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("The sample project information is missing from the program"));
    }
    // Malformed JSON gives a null document here, so the result is an empty object rather than an
    // error.
    return QJsonDocument::fromJson(file.readAll()).object();
}

void fillSampleProject(ProjectModel& project) {
    project.setProjectInfo(sampleProjectInfo());
    auto typeOf = [&](const char* configKey) {
        for (const hostlib::ItemType& type : project.config().types()) {
            if (type.configKey == QString::fromUtf8(configKey)) {
                return type.id;
            }
        }
        // Reached only when no type in the configuration carries that key.
        throw Error(
            QStringLiteral("config.ini configures no %1").arg(QString::fromUtf8(configKey)));
    };
    ProjectModel::Id foundation = project.addFolder(QStringLiteral("基础底板"));
    project.rename(project.addItem(typeOf("钢筋支架"), foundation), QStringLiteral("筏板钢筋支架"));
    project.rename(project.addItem(typeOf("格构柱计算"), foundation),
                   QStringLiteral("塔吊基础格构柱"));
    project.addItem(typeOf("钢结构强度稳定性"));
    project.addItem(typeOf("钢结构连接"));
    project.remove(project.addItem(typeOf("钢结构连接")));
}

} // namespace tarvik::desk
