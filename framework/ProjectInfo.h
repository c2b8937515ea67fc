// The process-wide project-information record the host fills for every report.
#pragma once

#include <tarvik/tarvik.h>

namespace tarvik {

// The record; empty (all texts null, numbers 0, not included) until the host fills it. Once
// filled, its texts point into the plug-in's own copies, never into the host's memory.
TProjectInfo& projectInfo();
void resetProjectInfo();

void setProjectInfoCallback(TProjectInfoProc callback);
TProjectInfoProc projectInfoCallback();
// Asks the host to fill the record and copies the texts it gave; without a callback the
// record keeps its last content.
void fillProjectInfo();

} // namespace tarvik
