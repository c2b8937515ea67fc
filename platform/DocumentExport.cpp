#include "DocumentExport.h"

#include "AtomicFile.h"
#include "DocumentModel.h"
#include "Error.h"
#include "rtf/Rtf.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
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

QByteArray pdf(const QTextDocument& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Tarvik"));
        std::unique_ptr<QTextDocument> copy(document.clone());
        copy->print(&writer);
    }
    return bytes;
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
        return pdf(document);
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
