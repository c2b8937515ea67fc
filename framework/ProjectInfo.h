// The process-wide project-information record the host fills for every report.
#pragma once

#include <tarvik/tarvik.h>

namespace tarvik {

// The record; empty (all texts null, numbers 0, not included) until the host fills it.
TProjectInfo& projectInfo();
void resetProjectInfo();

void setProjectInfoCallback(TProjectInfoProc callback);
TProjectInfoProc projectInfoCallback();
// Asks the host to fill the record; without a callback the record keeps its last content.
void fillProjectInfo();

} // namespace tarvik
