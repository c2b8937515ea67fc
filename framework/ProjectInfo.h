// The process-wide project-information record the host fills for every report.
#pragma once

#include <tarvik/tarvik.h>

class QTextDocument;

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

// The earlier build keeps no record: the host's callback receives the report's editor and
// writes the project information into it itself.
using EditorInfoProc = void (*)(QTextDocument* editor);
void setEditorInfoCallback(EditorInfoProc callback);
EditorInfoProc editorInfoCallback();
// Lets the host write into editor; nothing happens without a callback.
void writeProjectInfoThroughHost(QTextDocument& editor);

} // namespace tarvik
