// What poppler's command-line tools (poppler-utils, installed by scripts/install-deps) read
// from a PDF file: its fonts, its document information and its text.
#pragma once

#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace tarvik::test {

struct ToolOutput {
    QString out;
    QString err; // poppler reports a damaged file here, even where it can still read it
};

inline ToolOutput runPdfTool(const QString& tool, const QStringList& arguments) {
    QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        throw std::runtime_error(tool.toStdString() + " is missing; run scripts/install-deps");
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        throw std::runtime_error(tool.toStdString() + " failed on " +
                                 arguments.join(' ').toStdString());
    }
    return {QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

struct PdfFont {
    QString name; // the face's PostScript name, e.g. "NotoSerifCJKsc-Bold"
    bool embedded = false;
};

// The fonts pdffonts lists, in its order.
inline std::vector<PdfFont> pdfFonts(const QString& path) {
    std::vector<PdfFont> fonts;
    const QStringList lines = runPdfTool(QStringLiteral("pdffonts"), {path}).out.split('\n');
    for (const QString& line : lines.mid(2)) {
        // name, type (one or two words), encoding, then emb sub uni and the object number
        QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        if (fields.size() >= 7) {
            fonts.push_back({fields.first(), fields[fields.size() - 5] == QLatin1String("yes")});
        }
    }
    return fonts;
}

// The document information pdfinfo shows, by field ("Title", "Subject", "Page size", ...);
// the field "errors" holds what it reported about the file's structure.
inline QMap<QString, QString> pdfInfo(const QString& path) {
    QMap<QString, QString> info;
    ToolOutput output = runPdfTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : output.out.split('\n')) {
        qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
        }
    }
    info.insert(QStringLiteral("errors"), output.err.trimmed());
    return info;
}

inline QString pdfText(const QString& path, const QStringList& options = {}) {
    return runPdfTool(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")})
        .out;
}

} // namespace tarvik::test
