// BuildApprovalForm: the approval form through the word-processor stand-in, and the hand-over
// of both office documents to the items.
#include "OfficeDocuments.h"

#include "framework/OfficeExports.h"
#include "output/util/Folders.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

namespace tarvik {

VerdictTexts ReadVerdictTexts() {
    const IniFile para(HostFolder() + QStringLiteral("para.ini"));
    VerdictTexts texts;
    texts.pass =
        para.readString(QStringLiteral("reportPara"), QStringLiteral("PassStr"), texts.pass);
    texts.fail =
        para.readString(QStringLiteral("reportPara"), QStringLiteral("NoPassStr"), texts.fail);
    return texts;
}

void BuildApprovalForm(RichEdit*, const QString&, const TReportValues&) {
    throw Error(QStringLiteral("The approval form cannot be made yet"));
}

void installOfficeExports() {
    OfficeExports& exports = officeExports();
    exports.approvalForm = [](RichEdit* editor, const QString& title, const TReportValues& values) {
        BuildApprovalForm(editor, title, values);
    };
    exports.paramSheet = [](RichEdit*, const QString& title, const TMyList& table) {
        BuildParamSheet(title, table);
    };
}

} // namespace tarvik
