#include "ReportWriter.h"

#include "KxObj.h"
#include "ProjectInfo.h"

#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"

#include <QFile>

#include <cmath>

namespace tarvik {
namespace {

const QChar kSubscriptMarker = QLatin1Char('$');
const QChar kSuperscriptMarker = QLatin1Char('#');
const QString kRunFont = QStringLiteral("Times New Roman");

QString lineIndent(uint8_t indent) { return indent == 0 ? QString(13, QLatin1Char(' ')) : QString(); }

QString pictureIndent(uint8_t indent) {
    static const int kSpaces[] = {13, 3, 8, 14, 16, 30};
    return QString(indent < 6 ? kSpaces[indent] : 0, QLatin1Char(' '));
}

RichEdit& requireEditor(RichEdit* editor) {
    if (!editor) {
        throw Error(QStringLiteral("A report line needs an editor to go into"));
    }
    return *editor;
}

// Steps shared by AddLine and AddLineFmt once the caret has its style.
void appendMarkedLine(RichEdit& editor, const QString& text, uint8_t indent) {
    QString prefixed = lineIndent(indent) + text;
    TextStyles runs;
    int32_t base = editor.lineIndex(editor.lineCount());
    ScanMarkup(prefixed, kSubscriptMarker, base, runs);
    ScanMarkup(prefixed, kSuperscriptMarker, base, runs);
    prefixed.remove(kSubscriptMarker);
    prefixed.remove(kSuperscriptMarker);

    editor.appendLine(prefixed);
    for (const TextStyle& run : runs) {
        editor.select(run.start, run.length);
        QTextCharFormat changes;
        doc::setScript(changes, run.kind == kSubscriptRun ? doc::Script::Subscript
                                                          : doc::Script::Superscript);
        if (!run.fontName.isEmpty()) {
            doc::setFontName(changes, run.fontName);
            doc::setCharset(changes, doc::kCharsetAnsi);
        }
        editor.mergeSelectionFormat(changes);
    }
    editor.moveCaretToEnd();
    QTextCharFormat normal;
    doc::setScript(normal, doc::Script::Normal);
    editor.mergeSelectionFormat(normal);
}

void applyStyleToCaret(RichEdit& editor, uint8_t style) {
    QTextCharFormat format = editor.caretFormat();
    ApplyTextStyle(format, style);
    editor.setCaretFormat(format);
}

} // namespace

void ApplyTextStyle(QTextCharFormat& format, int style) {
    struct Style {
        double points;
        QColor color;
        bool bold;
    };
    static const Style kStyles[] = {
        {22, QColor(0, 0, 0), true},   {16, QColor(0, 0, 0), true},
        {12, QColor(0, 128, 0), false}, {12, QColor(0, 0, 0), false},
        {14, QColor(0, 0, 0), true},   {12, QColor(255, 0, 0), false},
        {14, QColor(0, 0, 0), false},  {14, QColor(255, 0, 0), true},
    };
    doc::setFontName(format, QStringLiteral("宋体"));
    doc::setCharset(format, doc::kCharsetGb2312);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    if (style < 0 || style > 7) {
        return;
    }
    const Style& chosen = kStyles[style];
    format.setForeground(chosen.color);
    format.setFontPointSize(chosen.points);
    format.setFontWeight(chosen.bold ? QFont::Bold : QFont::Normal);
}

void ScanMarkup(const QString& text, QChar marker, int32_t base, TextStyles& runs) {
    QChar other = marker == kSubscriptMarker ? kSuperscriptMarker : kSubscriptMarker;
    QString work = text;
    work.remove(other);
    bool inside = false;
    int32_t plain = 0;
    int32_t start = 0;
    int32_t length = 0;
    for (QChar ch : work) {
        if (ch == marker) {
            inside = !inside;
            if (inside) {
                start = base + plain;
            } else {
                runs.push_back(TextStyle{start, length,
                                         marker == kSubscriptMarker ? kSubscriptRun : kSuperscriptRun,
                                         kRunFont});
                start = 0;
                length = 0;
            }
            continue;
        }
        ++plain;
        if (inside) {
            ++length;
        }
    }
}

void AddLine(RichEdit* editor, const QString& text, uint8_t indent, uint8_t style) {
    RichEdit& target = requireEditor(editor);
    applyStyleToCaret(target, style);
    appendMarkedLine(target, text, indent);
}

void AddLineFmt(RichEdit* editor, const QString& pattern, std::initializer_list<FormatArg> args,
                uint8_t indent, uint8_t style) {
    RichEdit& target = requireEditor(editor);
    applyStyleToCaret(target, style);
    appendMarkedLine(target, formatPattern(pattern, args), indent);
}

void AddPicture(RichEdit* editor, const QString& fileName, uint8_t indent) {
    RichEdit& target = requireEditor(editor);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("The picture %1 cannot be read: %2").arg(fileName, file.errorString()));
    }
    doc::Picture picture;
    picture.data = file.readAll();
    picture.type = doc::pictureType(picture.data);
    if (picture.type.isEmpty()) {
        throw Error(QStringLiteral("The picture %1 is neither a JPEG nor a PNG file").arg(fileName));
    }

    target.setLineSpacing(doc::LineSpacingRule::Single);
    QString spaces = pictureIndent(indent);
    target.appendLine(spaces);
    target.setCaret(target.lineIndex(target.lineCount() - 1) + spaces.size());
    target.insertPicture(picture);
    target.moveCaretToEnd();
    target.setLineSpacing(doc::LineSpacingRule::OneAndHalf);
}

void SetReportParagraph(RichEdit* editor) {
    RichEdit& target = requireEditor(editor);
    // Start indent 30 pt with the following lines offset by -30 pt: first line 30, others 0.
    target.setIndents(30, 0, 0);
    target.setLineSpacing(doc::LineSpacingRule::OneAndHalf, 8);
}

QString FloatText(uint8_t decimals, double value) {
    long double factor = 1.0L / std::pow(10.0L, static_cast<long double>(decimals));
    long double rounded = roundHalfEven(static_cast<long double>(value) / factor);
    return formatGeneral(rounded * factor);
}

QString IntText(int32_t value) { return QString::number(value); }

void WriteProjectInfo(const TKxObj& item, RichEdit* editor) {
    const TProjectInfo& info = projectInfo();
    if (!info.IncludeInReport || item.IsScheme()) {
        return;
    }
    auto text = [](const char* value) { return fromCp936(value); };
    QString first = text(info.ProjectName) + QStringLiteral("工程") + QStringLiteral("； ") +
                    QStringLiteral("工程建设地点:") + text(info.ConstructionSite) +
                    QStringLiteral("；属于") + text(info.StructureType) +
                    QStringLiteral("结构； 地上") + IntText(info.StoreysAboveGround) +
                    QStringLiteral("层； ") + QStringLiteral("地下") +
                    IntText(info.StoreysBelowGround) + QStringLiteral("层；建筑高度：") +
                    FloatText(2, info.BuildingHeight) + QStringLiteral("m；标准层层高：") +
                    FloatText(2, info.StandardStoreyHeight) + QStringLiteral("m ；") +
                    QStringLiteral("总建筑面积：") + FloatText(2, info.TotalFloorArea) +
                    QStringLiteral("平方米；总工期：") + FloatText(0, info.ConstructionPeriod) +
                    QStringLiteral("天。");
    QString second = QStringLiteral("本工程由") + text(info.Investor) +
                     QStringLiteral("投资建设，") + text(info.DesignInstitute) +
                     QStringLiteral("设计，") + text(info.GeologicalSurvey) +
                     QStringLiteral("地质勘察，") + text(info.SupervisingCompany) +
                     QStringLiteral("监理，") + text(info.ConstructionCompany) +
                     QStringLiteral("组织施工；由") + text(info.ProjectManager) +
                     QStringLiteral("担任项目经理，") + text(info.TechnicalLead) +
                     QStringLiteral("担任技术负责人。");
    AddLine(editor, first, 2, kStyleBody);
    AddLine(editor, second, 2, kStyleBody);
    QString description = text(info.ProjectDescription);
    if (!description.isEmpty()) {
        AddLine(editor, QStringLiteral("工程说明：") + description, 2, kStyleBody);
    }
}

} // namespace tarvik
