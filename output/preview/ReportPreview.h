// The way a report reaches its reader: written into a fresh preview window that is shown
// modally and destroyed when it closes.
#pragma once

class QWidget;

namespace tarvik {

class TKxObj;
class Tfm_outputfile;

// Writes the item's report into the window's editor as one edit without undo history.
void writeReportInto(TKxObj& item, Tfm_outputfile& window);

// Writes the item's report into a new preview window and shows it until the user closes it;
// where no window can be shown, the report is written and the window freed unseen. The window
// takes the parent's icon.
void PreviewReport(TKxObj& item, QWidget* parent = nullptr);

} // namespace tarvik
