#include "DocumentExport.h"

#include "AtomicFile.h"
#include "DocumentModel.h"
#include "DocumentStructure.h"
#include "Error.h"
#include "PdfFixes.h"
#include "Typefaces.h"
#include "Version.h"
#include "rtf/Rtf.h"
#include "rtf/RtfCommon.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <memory>

namespace tarvik {
namespace {

QByteArray plainText(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.remove(QChar::ObjectReplacementCharacter);
        text += line + QLatin1Char('\n');
    }
    return text.toUtf8();
}

// A copy whose pictures are named by data addresses, so that the page carries them itself.
std::unique_ptr<QTextDocument> withInlinePictures(const QTextDocument& document) {
    std::unique_ptr<QTextDocument> copy(document.clone());
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            doc::Picture picture = doc::pictureOf(format);
            if (picture.data.isEmpty()) {
                continue;
            }
            format.setName(QStringLiteral("data:image/%1;base64,%2")
                               .arg(picture.type, QString::fromLatin1(picture.data.toBase64())));
            QTextCursor cursor(copy.get());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return copy;
}

} // namespace

// QTextDocument::print would add a margin of its own inside the page's and number the pages in
// the application's (sans-serif) font.
void drawDocumentPages(const QTextDocument& document, QPagedPaintDevice& writer) {
    const int resolution = writer.logicalDpiY();
    std::unique_ptr<QTextDocument> copy = doc::pagedCopy(document, writer);
    const QRectF page(QPointF(0, 0), copy->pageSize());

    QFont numberFont(rtf::songTi());
    numberFont.setPointSizeF(9);
    QPainter painter(&writer);
    for (int index = 0; index < copy->pageCount(); ++index) {
        if (index > 0) {
            writer.newPage();
        }
        QRectF view = page.translated(0, index * page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        // A line that starts the next page begins exactly where this one ends; the layout
        // draws whatever touches its clip, and the painter's clip hides it only from the eye,
        // not from the PDF's text.
        context.clip = view.adjusted(0, 0, 0, -0.5);
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(numberFont);
        QFontMetricsF metrics(numberFont, &writer);
        QString number = QString::number(index + 1);
        painter.drawText(QPointF(page.width() - metrics.horizontalAdvance(number),
                                 page.height() + metrics.ascent() + resolution * 5 / 72.0),
                         number);
    }
}

QByteArray withCopyableText(const QByteArray& pdf) {
    QString song = songFace();
    return song.isEmpty() ? pdf
                          : pdf::withIdeographsForRadicals(pdf, QRawFont::fromFont(QFont(song)));
}

void makePdfTextCopyable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(
            QStringLiteral("The PDF file %1 cannot be read: %2").arg(path, file.errorString()));
    }
    QByteArray bytes = file.readAll();
    file.close();
    saveFileAtomically(path, withCopyableText(bytes));
}

namespace {

QByteArray pdfFile(const QTextDocument& document) {
    useRenderingFaces();
    doc::DocumentInfo info = doc::documentInfo(document);
    const QString program = QStringLiteral("Tarvik ") + tarvikVersion();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // A report sets no margins of its own and gets those its RTF declares.
        writer.setPageLayout(doc::pageLayout(document));
        writer.setResolution(doc::kPageResolution);
        writer.setTitle(info.title);
        writer.setCreator(program);
        drawDocumentPages(document, writer);
    }
    return withCopyableText(pdf::withProducer(pdf::withSubject(bytes, info.subject), program));
}

QByteArray odt(const QTextDocument& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document)) {
        throw Error(QStringLiteral("The document could not be written as ODF"));
    }
    return bytes;
}

} // namespace

QStringList documentFormats() {
    return {QStringLiteral("rtf"), QStringLiteral("pdf"), QStringLiteral("html"),
            QStringLiteral("odt"), QStringLiteral("txt")};
}

QByteArray documentBytes(const QTextDocument& document, const QString& format) {
    QString kind = format.toLower();
    if (kind == QLatin1String("rtf")) {
        return writeRtf(document);
    }
    if (kind == QLatin1String("pdf")) {
        return pdfFile(document);
    }
    if (kind == QLatin1String("html") || kind == QLatin1String("htm")) {
        return withInlinePictures(document)->toHtml().toUtf8();
    }
    if (kind == QLatin1String("odt")) {
        return odt(document);
    }
    if (kind == QLatin1String("txt")) {
        return plainText(document);
    }
    throw Error(QStringLiteral("Unknown document format \"%1\"; use one of %2")
                    .arg(format, documentFormats().join(QStringLiteral(", "))));
}

void saveDocument(const QTextDocument& document, const QString& path) {
    QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        throw Error(QStringLiteral("The file name %1 has no extension; use one of %2")
                        .arg(path, documentFormats().join(QStringLiteral(", "))));
    }
    saveFileAtomically(path, documentBytes(document, suffix));
}

} // namespace tarvik
