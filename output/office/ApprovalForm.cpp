// BuildApprovalForm: the approval form through the word-processor stand-in, and the hand-over
// of both office documents to the items.
#include "OfficeDocuments.h"

#include "framework/OfficeExports.h"
#include "framework/ReportWriter.h"
#include "output/util/Folders.h"
#include "output/util/Messages.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/RichEdit.h"
#include "platform/RichTransfer.h"
#include "platform/office/WordApplication.h"
#include "platform/office/WordConstants.h"
#include "platform/office/WordTable.h"

#include <QFileInfo>
#include <QTextDocument>

namespace tarvik {
namespace {

constexpr int kFirstVersionWithSectionsFirst = 10;
// The indent kind of rich cell text: no spaces before it.
constexpr uint8_t kCellIndent = 2;

// The editor rich cell text is composed in: 宋体 11 pt (GB2312), single line spacing.
void prepareEditor(RichEdit& editor) {
    QTextCharFormat format = editor.caretFormat();
    format.setFontPointSize(11);
    doc::setFontName(format, QStringLiteral("宋体"));
    doc::setCharset(format, doc::kCharsetGb2312);
    editor.setCaretFormat(format);
}

class FormFiller {
public:
    FormFiller(WordTable table, RichEdit& editor, const QString& templatePath)
        : m_table(table), m_editor(editor), m_templatePath(templatePath) {}

    // The cell, or an Error that names the template and the cell it lacks.
    WordCell cell(int row, int column) const {
        try {
            return m_table.Cell(row, column);
        } catch (const Error&) {
            throw Error(QStringLiteral("The approval form template %1 has no cell in row %2, "
                                       "column %3")
                            .arg(m_templatePath)
                            .arg(row)
                            .arg(column));
        }
    }

    void requireCells(const std::vector<ApprovalStep>& steps) const {
        for (const ApprovalStep& step : steps) {
            cell(step.row, step.column);
            if (step.action == ApprovalStep::Action::MergeDown) {
                cell(step.toRow, step.column);
            }
        }
    }

    void run(const std::vector<ApprovalStep>& steps) {
        for (const ApprovalStep& step : steps) {
            run(step);
        }
    }

private:
    void run(const ApprovalStep& step) {
        using Action = ApprovalStep::Action;
        WordCell target = cell(step.row, step.column);
        switch (step.action) {
        case Action::MergeDown:
            target.Merge(cell(step.toRow, step.column));
            break;
        case Action::Text:
            target.Range().SetText(step.value);
            break;
        case Action::RichText:
            placeRichText(step.value, target);
            break;
        case Action::Picture:
            // A picture file that is not there is left out without a word.
            if (QFileInfo(step.value).isFile()) {
                target.Range().InlineShapes().AddPicture(step.value, false, true);
            }
            break;
        }
    }

    // The marked text composed in the editor, moved into the cell without the paragraph end
    // the moved text brings along.
    void placeRichText(const QString& text, const WordCell& target) {
        m_editor.clear();
        m_editor.setLineSpacing(doc::LineSpacingRule::Single);
        AddRichLine(&m_editor, text, kCellIndent);
        m_editor.selectAll();
        RichTransfer::copy(m_editor);
        WordRange range = target.Range();
        range.Paste();
        range.MoveEnd(word::kUnitCharacter, -1);
        range.Collapse(word::kCollapseEnd);
        range.Delete(word::kUnitCharacter, -2);
    }

    WordTable m_table;
    RichEdit& m_editor;
    QString m_templatePath;
};

} // namespace

VerdictTexts ReadVerdictTexts() {
    const IniFile para(HostFolder() + QStringLiteral("para.ini"));
    VerdictTexts texts;
    texts.pass =
        para.readString(QStringLiteral("reportPara"), QStringLiteral("PassStr"), texts.pass);
    texts.fail =
        para.readString(QStringLiteral("reportPara"), QStringLiteral("NoPassStr"), texts.fail);
    return texts;
}

void BuildApprovalForm(RichEdit* editor, const QString& title, const TReportValues& values) {
    const ApprovalPlan plan = planApprovalForm(values, ReadVerdictTexts());
    // Without the calling form's editor, one of its own serves.
    QTextDocument scratch;
    RichEdit scratchEditor(scratch);
    RichEdit& cellEditor = editor ? *editor : scratchEditor;
    prepareEditor(cellEditor);

    const int version = isEarlyBuild() ? WordVersionBefore12() : WordVersion();
    if (version == 0) {
        ShowSystemMessage(QStringLiteral("您当前系统中未安装Word,不能生成报审表!"));
        return;
    }

    const QString templatePath = DataFolder() + QStringLiteral("报审表.doc");
    WordApplication app;
    app.SetVisible(false);
    WordDocument document = app.Documents().Add();
    app.Selection().InsertFile(templatePath, QString(), false, false, false);
    document.PageSetup().SetRightMargin(71);
    document.PageSetup().SetLeftMargin(71);

    WordSelection selection = app.Selection();
    selection.HomeKey(word::kUnitStory);
    selection.Font().Reset();
    selection.SetStyle(QString::fromUtf16(word::kStyleNormalName));
    selection.Font().SetName(QStringLiteral("宋体"));
    selection.Font().SetBold(true);
    selection.Font().SetSize(19);
    selection.ParagraphFormat().SetAlignment(word::kAlignCenter);
    selection.TypeText(title + QStringLiteral("计算报审表"));

    if (document.Tables().Count() == 0) {
        throw Error(
            QStringLiteral("The approval form template %1 holds no table").arg(templatePath));
    }
    FormFiller filler(document.Tables().Item(1), cellEditor, templatePath);
    if (plan.rowsToAdd > 0) {
        WordRange firstItemRow = filler.cell(kFirstItemRow, 1).Range();
        for (int i = 0; i < plan.rowsToAdd; ++i) {
            document.Tables().Item(1).Rows().Add(firstItemRow);
        }
    }
    // Every cell is looked for before the first is filled, so that a template too small for
    // the values leaves no half-filled form behind.
    for (const auto* steps : {&plan.sectionPass, &plan.recordPass, &plan.conclusion}) {
        filler.requireCells(*steps);
    }
    if (version >= kFirstVersionWithSectionsFirst) {
        filler.run(plan.sectionPass);
        filler.run(plan.recordPass);
    } else {
        filler.run(plan.recordPass);
        filler.run(plan.sectionPass);
    }
    filler.run(plan.conclusion);
    app.SetVisible(true);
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
