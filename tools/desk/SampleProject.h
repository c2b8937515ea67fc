// A small sample project, for the screenshots and for a first look at the program: the sample
// project information, a folder with a rebar support and a lattice column, one item of each
// other type, and a deleted item in the recycle bin.
#pragma once

#include <QJsonObject>

namespace tarvik::hostlib {
class ProjectModel;
}

namespace tarvik::desk {

QJsonObject sampleProjectInfo();
// Fills an empty project; raises an Error when the plug-in cannot make an item.
void fillSampleProject(hostlib::ProjectModel& project);

} // namespace tarvik::desk
