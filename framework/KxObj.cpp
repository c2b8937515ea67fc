#include "KxObj.h"

#include "OfficeExports.h"
#include "ParamRead.h"
#include "ProgressWindow.h"
#include "ProjectInfo.h"
#include "ReportWriter.h"

#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"

namespace tarvik {
namespace {

// Shared by every item while the product folder stays the same, rather than a copy each.
QString pictureFolder() {
    static QString folder;
    static QString picPath;
    QString current = ProductFolder();
    if (current != folder || picPath.isEmpty()) {
        picPath = current + QStringLiteral("Bmp/");
        folder = current;
    }
    return picPath;
}

} // namespace

TKxObj::TKxObj(QObject* owner) : QObject(owner) {
    m_caption = QStringLiteral("施工安全");
    m_typeId = 1;
    m_index = -1;
    m_pIndex = -1;
    ensureFmJdt();
    try {
        m_picPath = pictureFolder();
    } catch (...) {
        throw Error(QStringLiteral("PicPath  Error!"));
    }
}

TKxObj::~TKxObj() {
    // The shared progress window goes with any item; the next one that needs it makes it anew.
    destroyFmJdt();
}

void TKxObj::setInnerIndex(int value) {
    int old = m_innerIndex;
    m_innerIndex = value;
    if (m_observer && old != value) {
        m_observer->innerIndexChanged(*this, old);
    }
}

void TKxObj::setInnerDel(bool value) {
    bool old = m_innerDel;
    m_innerDel = value;
    if (m_observer && old != value) {
        m_observer->innerDelChanged(*this);
    }
}

void TKxObj::setPrjName(const QString& value) {
    m_prjName = cutToCp936Bytes(value, kMaxPrjNameBytes);
}

void TKxObj::setAttachment(std::unique_ptr<Attachment> attachment) {
    m_attachment = std::move(attachment);
}

void TKxObj::AddReportValue(const QString& name, const QString& value, uint8_t flag,
                            TReportValues& list) {
    list.push_back(Trprecord{name, value, flag});
}

void TKxObj::WriteReport(RichEdit* editor) {
    m_reportValues.clear();
    AddReportValue(QStringLiteral("buwei"), m_caption, 1, m_reportValues);
    AddReportValue(QStringLiteral("prj"), m_prjName, 1, m_reportValues);
    ensureFmJdt();
    if (!editor) {
        return;
    }
    // Every item's report begins here, so the whole report, the module's chapters included,
    // is one edit that ends with the editor the host made for it.
    editor->beginReport();
    if (!m_isScheme) {
        editor->clear();
        QString title = m_caption + QStringLiteral("计算书");
        if (isEarlyBuild() && m_caption.contains(QStringLiteral("计算"))) {
            // "钢筋支架计算" is titled "钢筋支架计算书", as "钢筋支架" is.
            title = m_caption + QStringLiteral("书");
        }
        doc::setDocumentInfo(editor->document(), doc::DocumentInfo{title, m_caption});
        editor->setAlignment(Qt::AlignHCenter);
        // The trailing carriage return leaves an empty paragraph under the title.
        AddLine(editor, title + QLatin1Char('\r'), 2, kStyleTitle);
        editor->setAlignment(Qt::AlignLeft);
        if (isEarlyBuild()) {
            // The earlier host keeps no record: it writes the project information itself,
            // straight under the title and before the report's paragraph layout is set.
            writeProjectInfoThroughHost(editor->document());
        }
    }
    SetReportParagraph(editor);
    if (!isEarlyBuild()) {
        fillProjectInfo();
        WriteProjectInfo(*this, editor);
    }
}

bool TKxObj::SaveDefaults() {
    return false;
}
bool TKxObj::LoadDefaults() {
    return false;
}

bool TKxObj::ReadFromParamList() {
    // Every module reads its list once it is complete (after its defaults were appended, or
    // after the host put back a stored item): the room its growth left is given back, since a
    // project keeps many items alive.
    m_paramList.Squeeze();
    try {
        m_caption = readTextParam(m_paramList, QStringLiteral("caption"));
        m_index = readIntParam(m_paramList, QStringLiteral("index"));
        m_pIndex = readIntParam(m_paramList, QStringLiteral("P_index"));
        m_typeId = readIntParam(m_paramList, QStringLiteral("typeid"));
    } catch (const Error&) {
        // A stored value that does not convert ends the reading; what was read stays.
    }
    return true;
}

bool TKxObj::WriteToParamList() {
    m_paramList.Clear();
    m_paramList.Add(QStringLiteral("caption"), m_caption);
    m_paramList.Add(QStringLiteral("index"), m_index);
    m_paramList.Add(QStringLiteral("P_index"), m_pIndex);
    m_paramList.Add(QStringLiteral("typeid"), m_typeId);
    return true;
}

void TKxObj::MakeApprovalForm(RichEdit* editor) {
    auto& exports = officeExports();
    if (!exports.approvalForm) {
        throw Error(QStringLiteral("The approval form cannot be made in this build"));
    }
    exports.approvalForm(editor, m_caption, m_reportValues);
}

QString TKxObj::GetExtraText() {
    return {};
}

void TKxObj::ExportParamSheet(RichEdit* editor) {
    auto& exports = officeExports();
    if (!exports.paramSheet) {
        throw Error(QStringLiteral("The parameter sheet cannot be made in this build"));
    }
    exports.paramSheet(editor, m_caption, m_paramTable);
}

bool TKxObj::FillParamTable() {
    m_paramTable.Clear();
    return true;
}

} // namespace tarvik
