// Builds the construction scheme's data from the texts under data/scheme (see its README):
//
//   tarvik-schemegen <source folder> <template archive> <cover document>
//
// The archive holds the chapters "1.rtf" to "10.rtf" and "Scheme.ini" in code page 936; the
// cover is rich text under the name the plug-in opens. A source the plug-in could not use as
// meant (a placeholder it never fills, a key no chapter holds, a character code page 936 lacks)
// stops the build instead of reaching a site engineer's document.
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/SchemeArchive.h"
#include "platform/TemplateArchive.h"
#include "platform/rtf/Rtf.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <exception>
#include <map>
#include <vector>

using namespace tarvik;

namespace {

constexpr int kChapters = 10;
constexpr double kBodyPoints = 12;

// A text file of the sources as its lines, each known to exist in code page 936.
QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        throw Error(QStringLiteral("%1 is not UTF-8 text").arg(path));
    }
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isCp936Encodable(lines[i])) {
            throw Error(QStringLiteral("%1:%2: a character is missing from code page 936")
                            .arg(path)
                            .arg(i + 1));
        }
    }
    return lines;
}

// The placeholders of the lines, in order of appearance.
QStringList placeholders(const QStringList& lines, const QString& path) {
    static const QRegularExpression marked(QStringLiteral("\\[\\*(.*?)\\*\\]"));
    QStringList keys;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString rest = lines[i];
        for (const QRegularExpressionMatch& match : marked.globalMatch(lines[i])) {
            if (match.captured(1).isEmpty() || match.captured(1).contains(QLatin1String("[*"))) {
                throw Error(
                    QStringLiteral("%1:%2: a placeholder without a key").arg(path).arg(i + 1));
            }
            keys << match.captured(1);
            rest.replace(match.captured(0), QString());
        }
        if (rest.contains(QLatin1String("[*")) || rest.contains(QLatin1String("*]"))) {
            throw Error(QStringLiteral("%1:%2: a placeholder is not closed").arg(path).arg(i + 1));
        }
    }
    return keys;
}

bool containsKey(const QStringList& keys, const QString& key) {
    return keys.contains(key, Qt::CaseInsensitive);
}

QTextCharFormat songFormat(double points, bool bold) {
    QTextCharFormat format;
    doc::setFontName(format, QStringLiteral("宋体"));
    doc::setCharset(format, doc::kCharsetGb2312);
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// A document written paragraph by paragraph.
class Paragraphs {
public:
    void add(const QTextBlockFormat& block, const QTextCharFormat& chars, const QString& text) {
        // A new document has one empty paragraph: it becomes the first.
        if (m_first) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(chars);
            m_first = false;
        } else {
            m_cursor.insertBlock(block, chars);
        }
        m_cursor.insertText(text, chars);
    }
    QByteArray rtf() const { return writeRtf(m_document); }

private:
    QTextDocument m_document;
    QTextCursor m_cursor{&m_document};
    bool m_first = true;
};

// A chapter as the scheme shows it: 宋体, body paragraphs 12 pt with a first-line indent of
// two characters, bold sub-headings, one and a half lines apart.
QByteArray chapterRtf(const QStringList& lines) {
    Paragraphs document;
    for (const QString& line : lines) {
        QString text = line.trimmed();
        if (text.isEmpty()) {
            continue;
        }
        const bool heading = text.startsWith(QLatin1String("# "));
        if (heading) {
            text = text.mid(2).trimmed();
        }
        QTextBlockFormat block;
        block.setAlignment(heading ? Qt::AlignLeft : Qt::AlignJustify);
        doc::setIndentsPoints(block, heading ? 0 : 2 * kBodyPoints, 0, 0);
        doc::setLineSpacing(block, doc::LineSpacingRule::OneAndHalf);
        document.add(block, songFormat(kBodyPoints, heading), text);
    }
    return document.rtf();
}

// The cover page: "size alignment weight text" a line.
QByteArray coverRtf(const QStringList& lines, const QString& path) {
    static const QRegularExpression shape(QStringLiteral("^(\\d+) ([cl]) ([b-])(?: (.*))?$"));
    Paragraphs document;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            continue;
        }
        QRegularExpressionMatch match = shape.match(lines[i]);
        if (!match.hasMatch() || match.captured(1).toInt() < 5 || match.captured(1).toInt() > 72) {
            throw Error(
                QStringLiteral("%1:%2: expected \"size c|l b|- text\"").arg(path).arg(i + 1));
        }
        QTextBlockFormat block;
        block.setAlignment(match.captured(2) == QLatin1String("c") ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft);
        doc::setLineSpacing(block, doc::LineSpacingRule::Single);
        document.add(block,
                     songFormat(match.captured(1).toInt(), match.captured(3) == QLatin1String("b")),
                     match.captured(4).trimmed());
    }
    return document.rtf();
}

// "Scheme.ini" as the plug-in reads it, after checking it against the chapters' placeholders.
QByteArray schemeIni(const QString& source, const std::map<int, QStringList>& chapterKeys) {
    const QByteArray bytes = toCp936(readLines(source).join(QStringLiteral("\r\n")));
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("Scheme.ini"));
    saveFileAtomically(copy, bytes);
    const IniFile ini(copy);

    std::map<int, QStringList> keysOf;
    for (const QString& section : ini.sections()) {
        bool number = false;
        const int chapter = section.toInt(&number);
        if (!number || chapter < 1 || chapter > kChapters || section != QString::number(chapter)) {
            throw Error(QStringLiteral("%1: section [%2] names no chapter").arg(source, section));
        }
        if (keysOf.count(chapter)) {
            throw Error(QStringLiteral("%1: section [%2] appears twice").arg(source, section));
        }
        QStringList keys;
        for (const QString& key : ini.keys(section)) {
            if (containsKey(keys, key)) {
                throw Error(
                    QStringLiteral("%1: [%2] lists \"%3\" twice").arg(source, section, key));
            }
            keys << key;
        }
        keysOf[chapter] = keys;
    }
    for (const auto& [chapter, used] : chapterKeys) {
        const QStringList keys = keysOf.count(chapter) ? keysOf.at(chapter) : QStringList();
        for (const QString& key : used) {
            if (!containsKey(keys, key)) {
                throw Error(QStringLiteral("Chapter %1 holds the placeholder \"%2\", which [%1] "
                                           "of %3 does not list")
                                .arg(chapter)
                                .arg(key, source));
            }
        }
        for (const QString& key : keys) {
            if (!containsKey(used, key)) {
                throw Error(QStringLiteral("%1: [%2] lists \"%3\", which chapter %2 does not hold")
                                .arg(source)
                                .arg(chapter)
                                .arg(key));
            }
        }
    }
    return bytes;
}

void checkCover(const QStringList& lines, const QString& path) {
    const QStringList found = placeholders(lines, path);
    // Each is replaced once, at its first place: a second one would be left standing.
    for (const QString& key :
         {QStringLiteral("工程名"), QStringLiteral("方案名"), QStringLiteral("施工单位")}) {
        if (found.count(key) != 1) {
            throw Error(QStringLiteral("%1: \"[*%2*]\" must appear exactly once").arg(path, key));
        }
    }
    if (found.size() != 3) {
        throw Error(QStringLiteral("%1: holds placeholders no one fills").arg(path));
    }
}

void generate(const QString& sourceFolder, const QString& archivePath, const QString& coverPath) {
    const QDir sources(sourceFolder);
    std::vector<ArchiveEntry> entries;
    std::map<int, QStringList> chapterKeys;
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        const QString path =
            sources.filePath(QStringLiteral("%1.txt").arg(chapter, 2, 10, QLatin1Char('0')));
        const QStringList lines = readLines(path);
        chapterKeys[chapter] = placeholders(lines, path);
        entries.push_back({QStringLiteral("%1.rtf").arg(chapter), chapterRtf(lines)});
    }
    entries.push_back({QStringLiteral("Scheme.ini"),
                       schemeIni(sources.filePath(QStringLiteral("Scheme.ini")), chapterKeys)});

    const QString coverSource = sources.filePath(QStringLiteral("cover.txt"));
    const QStringList cover = readLines(coverSource);
    checkCover(cover, coverSource);
    const QByteArray coverBytes = coverRtf(cover, coverSource);

    writeArchive(archivePath, entries, QString::fromLatin1(scheme::kArchivePassword));
    saveFileAtomically(coverPath, coverBytes);
}

} // namespace

int main(int argc, char** argv) {
    // Documents are laid out with fonts, which need a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarvik-schemegen SOURCE_FOLDER ARCHIVE COVER\n");
        return 2;
    }
    try {
        generate(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                 QString::fromLocal8Bit(argv[3]));
    } catch (const Error& e) {
        std::fprintf(stderr, "tarvik-schemegen: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik-schemegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
