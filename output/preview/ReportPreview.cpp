#include "ReportPreview.h"

#include "OutputFile.h"

#include "framework/KxObj.h"
#include "platform/RichEdit.h"

namespace tarvik {

void writeReportInto(TKxObj& item, Tfm_outputfile& window) {
    // The editor ends the report's single edit when it goes out of scope.
    RichEdit editor(window.document());
    item.WriteReport(&editor);
}

void PreviewReport(TKxObj& item, QWidget* parent) {
    Tfm_outputfile window(parent);
    writeReportInto(item, window);
    window.showModal();
}

} // namespace tarvik
