#include "ReportPreview.h"

#include "OutputFile.h"

#include "framework/KxObj.h"
#include "platform/CrashReporter.h"
#include "platform/QtDialogs.h"
#include "platform/RichEdit.h"

namespace tarvik {

void writeReportInto(TKxObj& item, Tfm_outputfile& window) {
    // The editor ends the report's single edit when it goes out of scope.
    RichEdit editor(window.document());
    item.WriteReport(&editor);
}

void PreviewReport(TKxObj& item, QWidget* parent) {
    Tfm_outputfile window(parent);
    if (parent) {
        window.setWindowIcon(parent->windowIcon());
    }
    writeReportInto(item, window);
    // Nobody could close a window no one sees; the report was written all the same, so a
    // failing report still fails here.
    if (!windowsCanBeShown()) {
        logNotice(QStringLiteral("no window can be shown: the report of \"%1\" was not shown")
                      .arg(item.Caption()));
        return;
    }
    window.showModal();
}

} // namespace tarvik
