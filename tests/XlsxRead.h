// Reads an .xlsx file back the way a spreadsheet opens it: the parts are unpacked with unzip
// (installed by scripts/install-deps) and their XML read for what a person sees in a cell:
// its value and type, its rich runs, font, fill, borders, alignment and wrap; and, per sheet,
// the merged blocks, column widths and page margins; the workbook's title.
//
//   XlsxBook book = readXlsx(path);
//   const XlsxSheet& sheet = book.sheets.at(0);
//   EXPECT_EQ(sheet.cell("A1").text, "...");
//   EXPECT_EQ(sheet.cell(3, 2).fill, "FFFFFF99");
#pragma once

#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace tarvik::test {

struct XlsxFont {
    QString name;
    double size = 0;
    bool bold = false;
    QString vertAlign; // "superscript", "subscript" or empty
};

// One run of a cell's rich text.
struct XlsxRun {
    QString text;
    XlsxFont font; // the run's own properties (a run without any has an empty font)
};

struct XlsxCell {
    // "n" number, "s" shared text, "inlineStr", "str" (a formula's text), "b" Boolean, or empty
    // for a cell that holds only a format
    QString type;
    QString text; // the text, runs joined; a number as written in the file
    double number = 0;
    std::vector<XlsxRun> runs; // the rich runs; empty for plain text
    XlsxFont font;
    QString fill; // the pattern's foreground colour as ARGB ("FFFFFF99"), empty for none
    QString left, right, top, bottom; // border styles: "thin", "double", ... or empty
    QString horizontal;               // "center", "left", "right" or empty (general)
    bool wrap = false;

    bool isNumber() const { return type == QLatin1String("n"); }
    bool isText() const {
        return type == QLatin1String("s") || type == QLatin1String("inlineStr") ||
               type == QLatin1String("str");
    }
};

struct XlsxMargins {
    double left = -1, right = -1, top = -1, bottom = -1; // inches; -1 when not written
};

struct XlsxSheet {
    QString name;
    std::map<QString, XlsxCell> cells; // by reference, "A1"
    QStringList merges;                // "A1:D2", in the file's order
    // By column from 1, as written: characters of the standard font plus the cell's padding
    // (columnCharacters gives the characters back).
    std::map<int, double> columnWidths;
    // By row from 1, in points: only the rows given a height of their own.
    std::map<int, double> rowHeights;
    XlsxMargins margins;

    // The cell at a reference or at (row, column); an absent cell is an empty one.
    const XlsxCell& cell(const QString& reference) const {
        static const XlsxCell empty;
        auto found = cells.find(reference);
        return found == cells.end() ? empty : found->second;
    }
    const XlsxCell& cell(int row, int column) const { return cell(cellReference(row, column)); }

    // A column's width in characters, as the spreadsheet shows it: the file's width less the
    // padding of 5 pixels on digits 7 pixels wide, to two decimals; 0 for a column of no
    // width of its own.
    double columnCharacters(int column) const {
        auto found = columnWidths.find(column);
        if (found == columnWidths.end()) {
            return 0;
        }
        return std::round((found->second * 7 - 5) / 7 * 100) / 100;
    }

    static QString cellReference(int row, int column) {
        QString letters;
        for (int c = column; c > 0; c = (c - 1) / 26) {
            letters.prepend(QChar(u'A' + (c - 1) % 26));
        }
        return letters + QString::number(row);
    }
};

struct XlsxBook {
    QString title; // the document property
    std::vector<XlsxSheet> sheets;
};

namespace xlsx_detail {

inline QByteArray unzipRun(const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (program.isEmpty()) {
        throw std::runtime_error("unzip is missing; run scripts/install-deps");
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error("unzip failed on " + arguments.join(' ').toStdString());
    }
    return process.readAllStandardOutput();
}

// The archive's parts by name.
inline QMap<QString, QByteArray> unpack(const QString& path) {
    QMap<QString, QByteArray> parts;
    const QString list = QString::fromUtf8(unzipRun({QStringLiteral("-Z1"), path}));
    for (const QString& name : list.split(u'\n', Qt::SkipEmptyParts)) {
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            // unzip reads its member argument as a pattern: escape the brackets of
            // "[Content_Types].xml"
            QString pattern = name;
            pattern.replace(u'[', QLatin1String("\\[")).replace(u']', QLatin1String("\\]"));
            parts.insert(name, unzipRun({QStringLiteral("-p"), path, pattern}));
        }
    }
    return parts;
}

inline bool isOn(const QXmlStreamAttributes& attributes) {
    const QStringView value = attributes.value(QLatin1String("val"));
    return value.isEmpty() || value == QLatin1String("1") || value == QLatin1String("true");
}

// Reads the font properties inside <font> or <rPr>, up to its end.
inline XlsxFont readFont(QXmlStreamReader& xml) {
    XlsxFont font;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("b")) {
            font.bold = isOn(attributes);
        } else if (name == QLatin1String("sz")) {
            font.size = attributes.value(QLatin1String("val")).toDouble();
        } else if (name == QLatin1String("name") || name == QLatin1String("rFont")) {
            font.name = attributes.value(QLatin1String("val")).toString();
        } else if (name == QLatin1String("vertAlign")) {
            font.vertAlign = attributes.value(QLatin1String("val")).toString();
        }
        xml.skipCurrentElement();
    }
    return font;
}

// The text of <si> or <is>: plain, or its rich runs.
inline void readText(QXmlStreamReader& xml, XlsxCell& cell) {
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == end) {
            return;
        }
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("rPh") || xml.name() == QLatin1String("phoneticPr")) {
            xml.skipCurrentElement(); // reading aids, not the cell's text
        } else if (xml.name() == QLatin1String("r")) {
            XlsxRun run;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("rPr")) {
                    run.font = readFont(xml);
                } else if (xml.name() == QLatin1String("t")) {
                    run.text = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            cell.text += run.text;
            cell.runs.push_back(run);
        } else if (xml.name() == QLatin1String("t")) {
            cell.text += xml.readElementText();
        }
    }
}

struct Style {
    int font = 0, fill = 0, border = 0;
    QString horizontal;
    bool wrap = false;
};

struct Border {
    QString left, right, top, bottom;
};

struct Styles {
    std::vector<XlsxFont> fonts;
    std::vector<QString> fills;
    std::vector<Border> borders;
    std::vector<Style> cellStyles;
};

inline Styles readStyles(const QByteArray& bytes) {
    Styles styles;
    QXmlStreamReader xml(bytes);
    QString list;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("fonts") || name == QLatin1String("fills") ||
            name == QLatin1String("borders") || name == QLatin1String("cellXfs") ||
            name == QLatin1String("cellStyleXfs") || name == QLatin1String("dxfs")) {
            list = name;
        } else if (name == QLatin1String("font") && list == QLatin1String("fonts")) {
            styles.fonts.push_back(readFont(xml));
        } else if (name == QLatin1String("fill") && list == QLatin1String("fills")) {
            QString colour;
            while (xml.readNextStartElement()) { // patternFill
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("fgColor")) {
                        colour = xml.attributes().value(QLatin1String("rgb")).toString();
                    }
                    xml.skipCurrentElement();
                }
            }
            styles.fills.push_back(colour);
        } else if (name == QLatin1String("border") && list == QLatin1String("borders")) {
            Border border;
            while (xml.readNextStartElement()) {
                const QString style = xml.attributes().value(QLatin1String("style")).toString();
                const QStringView edge = xml.name();
                if (edge == QLatin1String("left")) {
                    border.left = style;
                } else if (edge == QLatin1String("right")) {
                    border.right = style;
                } else if (edge == QLatin1String("top")) {
                    border.top = style;
                } else if (edge == QLatin1String("bottom")) {
                    border.bottom = style;
                }
                xml.skipCurrentElement();
            }
            styles.borders.push_back(border);
        } else if (name == QLatin1String("xf") && list == QLatin1String("cellXfs")) {
            Style style;
            style.font = attributes.value(QLatin1String("fontId")).toInt();
            style.fill = attributes.value(QLatin1String("fillId")).toInt();
            style.border = attributes.value(QLatin1String("borderId")).toInt();
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("alignment")) {
                    style.horizontal =
                        xml.attributes().value(QLatin1String("horizontal")).toString();
                    const QStringView wrap = xml.attributes().value(QLatin1String("wrapText"));
                    style.wrap = wrap == QLatin1String("1") || wrap == QLatin1String("true");
                }
                xml.skipCurrentElement();
            }
            styles.cellStyles.push_back(style);
        }
    }
    return styles;
}

inline std::vector<XlsxCell> readSharedStrings(const QByteArray& bytes) {
    std::vector<XlsxCell> strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            XlsxCell text;
            readText(xml, text);
            strings.push_back(text);
        }
    }
    return strings;
}

template <class T> const T& at(const std::vector<T>& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw std::runtime_error(std::string("the file refers to a missing ") + what);
    }
    return list[index];
}

inline void applyStyle(XlsxCell& cell, int index, const Styles& styles) {
    const Style& style = at(styles.cellStyles, index, "cell style");
    cell.font = at(styles.fonts, style.font, "font");
    cell.fill = at(styles.fills, style.fill, "fill");
    const Border& border = at(styles.borders, style.border, "border");
    cell.left = border.left;
    cell.right = border.right;
    cell.top = border.top;
    cell.bottom = border.bottom;
    cell.horizontal = style.horizontal;
    cell.wrap = style.wrap;
}

inline XlsxSheet readSheet(const QByteArray& bytes, const std::vector<XlsxCell>& strings,
                           const Styles& styles) {
    XlsxSheet sheet;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("c")) {
            XlsxCell cell;
            const QString reference = attributes.value(QLatin1String("r")).toString();
            cell.type = attributes.value(QLatin1String("t")).toString();
            applyStyle(cell, attributes.value(QLatin1String("s")).toInt(), styles);
            QString value;
            bool hasValue = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    readText(xml, cell);
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (cell.type == QLatin1String("s")) {
                const XlsxCell& text = at(strings, value.toInt(), "shared string");
                cell.text = text.text;
                cell.runs = text.runs;
            } else if (hasValue && cell.type.isEmpty()) {
                cell.type = QStringLiteral("n");
                cell.text = value;
                cell.number = value.toDouble();
            } else if (hasValue) {
                cell.text = value;
            }
            sheet.cells[reference] = cell;
        } else if (name == QLatin1String("row") && attributes.hasAttribute(QLatin1String("ht"))) {
            sheet.rowHeights[attributes.value(QLatin1String("r")).toInt()] =
                attributes.value(QLatin1String("ht")).toDouble();
        } else if (name == QLatin1String("mergeCell")) {
            sheet.merges += attributes.value(QLatin1String("ref")).toString();
        } else if (name == QLatin1String("col")) {
            const int first = attributes.value(QLatin1String("min")).toInt();
            const int last = attributes.value(QLatin1String("max")).toInt();
            for (int column = first; column <= last && column - first < 1000; ++column) {
                sheet.columnWidths[column] = attributes.value(QLatin1String("width")).toDouble();
            }
        } else if (name == QLatin1String("pageMargins")) {
            sheet.margins = {attributes.value(QLatin1String("left")).toDouble(),
                             attributes.value(QLatin1String("right")).toDouble(),
                             attributes.value(QLatin1String("top")).toDouble(),
                             attributes.value(QLatin1String("bottom")).toDouble()};
        }
    }
    if (xml.hasError()) {
        throw std::runtime_error("a sheet's XML is broken: " + xml.errorString().toStdString());
    }
    return sheet;
}

} // namespace xlsx_detail

// Reads the whole workbook; throws std::runtime_error when the file is not a readable .xlsx.
inline XlsxBook readXlsx(const QString& path) {
    using namespace xlsx_detail;
    const QMap<QString, QByteArray> parts = unpack(path);
    if (!parts.contains(QStringLiteral("xl/workbook.xml"))) {
        throw std::runtime_error(path.toStdString() + " holds no workbook");
    }
    const Styles styles = readStyles(parts.value(QStringLiteral("xl/styles.xml")));
    const std::vector<XlsxCell> strings =
        readSharedStrings(parts.value(QStringLiteral("xl/sharedStrings.xml")));

    XlsxBook book;
    QXmlStreamReader core(parts.value(QStringLiteral("docProps/core.xml")));
    while (!core.atEnd()) {
        core.readNext();
        if (core.isStartElement() && core.name() == QLatin1String("title")) {
            book.title = core.readElementText();
        }
    }

    // Sheets in the workbook's order; the writer names their parts sheet1.xml, sheet2.xml, ...
    QXmlStreamReader workbook(parts.value(QStringLiteral("xl/workbook.xml")));
    int number = 0;
    while (!workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == QLatin1String("sheet")) {
            const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(++number);
            XlsxSheet sheet = readSheet(parts.value(part), strings, styles);
            sheet.name = workbook.attributes().value(QLatin1String("name")).toString();
            book.sheets.push_back(std::move(sheet));
        }
    }
    return book;
}

} // namespace tarvik::test
