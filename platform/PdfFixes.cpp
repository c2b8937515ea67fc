#include "PdfFixes.h"

#include <QByteArrayView>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QVector>

namespace tarvik::pdf {
namespace {

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray textString(const QString& text) {
    QByteArray bytes("\xFE\xFF");
    for (QChar ch : text) {
        bytes.append(static_cast<char>(ch.unicode() >> 8));
        bytes.append(static_cast<char>(ch.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// The number that starts at `at` after blanks; -1 when there is none.
qint64 numberAt(const QByteArray& bytes, qsizetype at) {
    if (at < 0) {
        return -1;
    }
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n')) {
        ++at;
    }
    qsizetype end = at;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
        ++end;
    }
    bool ok = false;
    qint64 value = bytes.mid(at, end - at).toLongLong(&ok);
    return ok ? value : -1;
}

bool startsAt(const QByteArray& bytes, qsizetype at, QByteArrayView text) {
    return at >= 0 && at <= bytes.size() && QByteArrayView(bytes).sliced(at).startsWith(text);
}

// Radicals the face draws with an ideograph's glyph, and that ideograph.
QHash<ushort, ushort> ideographsOfRadicals(const QRawFont& face) {
    auto glyphsOf = [&face](char16_t first, char16_t last) {
        QString text;
        for (char32_t ch = first; ch <= last; ++ch) {
            text.append(QChar(static_cast<char16_t>(ch)));
        }
        return std::make_pair(text, face.glyphIndexesForString(text));
    };
    QHash<quint32, ushort> ideographOfGlyph;
    for (auto [first, last] : {std::pair<char16_t, char16_t>{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}}) {
        auto [text, glyphs] = glyphsOf(first, last);
        for (qsizetype i = 0; i < glyphs.size() && i < text.size(); ++i) {
            if (glyphs[i] != 0) {
                ideographOfGlyph.insert(glyphs[i], text[i].unicode());
            }
        }
    }
    QHash<ushort, ushort> ideographs;
    auto [text, glyphs] = glyphsOf(0x2E80, 0x2FDF);
    for (qsizetype i = 0; i < glyphs.size() && i < text.size(); ++i) {
        auto found = ideographOfGlyph.constFind(glyphs[i]);
        if (glyphs[i] != 0 && found != ideographOfGlyph.constEnd()) {
            ideographs.insert(text[i].unicode(), *found);
        }
    }
    return ideographs;
}

// Puts the ideograph in place of the radical a four-digit code at `at` names.
void replaceRadical(QByteArray& pdf, qsizetype at, const QHash<ushort, ushort>& ideographs) {
    bool ok = false;
    ushort code = pdf.mid(at, 4).toUShort(&ok, 16);
    auto found = ideographs.constFind(code);
    if (ok && found != ideographs.constEnd()) {
        pdf.replace(at, 4, QByteArray::number(*found, 16).toUpper().rightJustified(4, '0'));
    }
}

} // namespace

namespace {

// Sets the entry `key` of the document information to the text: its value replaced when the
// writer wrote one, otherwise the entry added first.
QByteArray withInfoEntry(QByteArray pdf, QByteArrayView key, const QString& value) {
    qsizetype startxref = pdf.lastIndexOf("startxref");
    qsizetype trailer = startxref < 0 ? -1 : pdf.lastIndexOf("trailer", startxref);
    qsizetype info = trailer < 0 ? -1 : pdf.indexOf("/Info", trailer);
    if (info < 0 || info > startxref) {
        return pdf;
    }
    qint64 infoObject = numberAt(pdf, info + 5);
    qint64 xref = numberAt(pdf, startxref + 9);
    if (infoObject < 0 || !startsAt(pdf, xref, "xref")) {
        return pdf;
    }
    qsizetype sectionLine = pdf.indexOf('\n', xref) + 1;
    qsizetype entriesStart = pdf.indexOf('\n', sectionLine) + 1;
    qint64 count = numberAt(pdf, pdf.indexOf(' ', sectionLine));
    constexpr qsizetype kEntryBytes = 20;
    if (numberAt(pdf, sectionLine) != 0 || infoObject >= count ||
        entriesStart + count * kEntryBytes > trailer) {
        return pdf;
    }
    qint64 infoOffset = numberAt(pdf, entriesStart + infoObject * kEntryBytes);
    QByteArray objectStart = QByteArray::number(infoObject) + " 0 obj\n<<";
    if (!startsAt(pdf, infoOffset, objectStart)) {
        return pdf;
    }
    const qsizetype objectEnd = pdf.indexOf("endobj", infoOffset);
    if (objectEnd < 0 || objectEnd > xref) {
        return pdf;
    }

    // The writer puts each entry on a line of its own: an entry it wrote is replaced up to the
    // end of its line, a new one goes first.
    const QByteArray entryKey = '\n' + key.toByteArray() + ' ';
    qsizetype at = pdf.indexOf(entryKey, infoOffset);
    qsizetype removed = 0;
    if (at < 0 || at > objectEnd) {
        at = infoOffset + objectStart.size();
    } else {
        qsizetype lineEnd = pdf.indexOf('\n', at + 1);
        if (lineEnd < 0 || lineEnd > objectEnd) {
            return pdf;
        }
        removed = lineEnd - at;
    }
    const QByteArray entry = entryKey + textString(value);
    const qint64 moved = entry.size() - removed;

    // Every object after the information moves by the changed bytes, and so does the table.
    pdf.replace(at, removed, entry);
    entriesStart += moved;
    for (qint64 i = 0; i < count; ++i) {
        qsizetype entryAt = entriesStart + i * kEntryBytes;
        qint64 offset = numberAt(pdf, entryAt);
        if (pdf[entryAt + 17] == 'n' && offset > infoOffset) {
            pdf.replace(entryAt, 10, QByteArray::number(offset + moved).rightJustified(10, '0'));
        }
    }
    qsizetype digits = pdf.indexOf(QByteArray::number(xref), pdf.lastIndexOf("startxref"));
    pdf.replace(digits, QByteArray::number(xref).size(), QByteArray::number(xref + moved));
    return pdf;
}

} // namespace

QByteArray withSubject(QByteArray pdf, const QString& subject) {
    return subject.isEmpty() ? pdf : withInfoEntry(std::move(pdf), "/Subject", subject);
}

QByteArray withProducer(QByteArray pdf, const QString& producer) {
    return withInfoEntry(std::move(pdf), "/Producer", producer);
}

QByteArray withIdeographsForRadicals(QByteArray pdf, const QRawFont& face) {
    if (!face.isValid()) {
        return pdf;
    }
    const QHash<ushort, ushort> ideographs = ideographsOfRadicals(face);
    if (ideographs.isEmpty()) {
        return pdf;
    }
    // The writer's character maps are plain text: "<glyph> <code>" lines between beginbfchar
    // and endbfchar, "<first> <last> [<code> ...]" or "<first> <last> <code>" lines between
    // beginbfrange and endbfrange. Codes keep their four digits, so no object moves.
    // One per thread: a batch makes its PDF files on several.
    static thread_local const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    qsizetype from = 0;
    while ((from = pdf.indexOf("/CMapName /Adobe-Identity-UCS", from)) >= 0) {
        qsizetype end = pdf.indexOf("endcmap", from);
        if (end < 0) {
            break;
        }
        const QString map = QString::fromLatin1(pdf.mid(from, end - from));
        enum { Other, Chars, Ranges } section = Other;
        qsizetype lineStart = 0;
        while (lineStart < map.size()) {
            qsizetype lineEnd = map.indexOf(QLatin1Char('\n'), lineStart);
            if (lineEnd < 0) {
                lineEnd = map.size();
            }
            QStringView line = QStringView(map).mid(lineStart, lineEnd - lineStart);
            if (line.endsWith(QLatin1String("beginbfrange"))) {
                section = Ranges;
            } else if (line.endsWith(QLatin1String("beginbfchar"))) {
                section = Chars;
            } else if (line.startsWith(QLatin1String("end"))) {
                section = Other;
            }
            QVector<qsizetype> codes;
            for (auto it = code.globalMatch(line); it.hasNext();) {
                codes.append(lineStart + it.next().capturedStart(1));
            }
            // The codes that name characters: the second of "<glyph> <code>"; in a range, the
            // codes of its array, or its one code when it covers a single glyph (a longer range
            // counts up from its code, which must stay as it is).
            bool array = line.contains(QLatin1Char('['));
            bool singleGlyph = codes.size() > 1 && map.mid(codes[0], 4) == map.mid(codes[1], 4);
            for (qsizetype i = 0; i < codes.size(); ++i) {
                bool namesCharacter =
                    section == Chars
                        ? i == 1
                        : section == Ranges && (array ? i >= 2 : i == 2 && singleGlyph);
                if (namesCharacter) {
                    replaceRadical(pdf, from + codes[i], ideographs);
                }
            }
            lineStart = lineEnd + 1;
        }
        from = end;
    }
    return pdf;
}

} // namespace tarvik::pdf
