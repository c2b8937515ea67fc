#include "DocumentModel.h"

#include "Error.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

#include <mutex>
#include <optional>
#include <utility>

namespace tarvik::doc {
namespace {

// Qt's documents have no field for a subject; a property of the document object keeps it.
const char* const kSubjectProperty = "tarvikSubject";

} // namespace

void setDocumentInfo(QTextDocument& document, const DocumentInfo& info) {
    document.setMetaInformation(QTextDocument::DocumentTitle, info.title);
    document.setProperty(kSubjectProperty, info.subject);
}

DocumentInfo documentInfo(const QTextDocument& document) {
    return DocumentInfo{document.metaInformation(QTextDocument::DocumentTitle),
                        document.property(kSubjectProperty).toString()};
}

QString fontName(const QTextCharFormat& format) {
    QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

void setFontName(QTextCharFormat& format, const QString& name) {
    format.setFontFamilies(QStringList{name});
    format.setProperty(QTextFormat::FontFamily, name);
}

int charset(const QTextCharFormat& format) {
    return format.hasProperty(CharsetProperty) ? format.intProperty(CharsetProperty) : kCharsetAnsi;
}

void setCharset(QTextCharFormat& format, int value) {
    format.setProperty(CharsetProperty, value);
}

double fontSizePoints(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 0.0;
}

QColor textColor(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                            : QColor(Qt::black);
}

bool isBold(const QTextCharFormat& format) {
    return format.fontWeight() >= QFont::Bold;
}

Script script(const QTextCharFormat& format) {
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        return Script::Subscript;
    case QTextCharFormat::AlignSuperScript:
        return Script::Superscript;
    default:
        return Script::Normal;
    }
}

void setScript(QTextCharFormat& format, Script value) {
    switch (value) {
    case Script::Subscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    case Script::Superscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case Script::Normal:
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        break;
    }
}

double firstLineIndentPoints(const QTextBlockFormat& format) {
    return pixelsToPoints(format.textIndent());
}
double leftIndentPoints(const QTextBlockFormat& format) {
    return pixelsToPoints(format.leftMargin());
}
double rightIndentPoints(const QTextBlockFormat& format) {
    return pixelsToPoints(format.rightMargin());
}

void setIndentsPoints(QTextBlockFormat& format, double firstLine, double left, double right) {
    format.setTextIndent(pointsToPixels(firstLine));
    format.setLeftMargin(pointsToPixels(left));
    format.setRightMargin(pointsToPixels(right));
}

LineSpacingRule lineSpacingRule(const QTextBlockFormat& format) {
    int rule = format.intProperty(LineSpacingRuleProperty);
    return rule >= 0 && rule <= 5 ? static_cast<LineSpacingRule>(rule) : LineSpacingRule::Single;
}

double lineSpacingValue(const QTextBlockFormat& format) {
    return format.doubleProperty(LineSpacingValueProperty);
}

void setLineSpacing(QTextBlockFormat& format, LineSpacingRule rule, double value) {
    format.setProperty(LineSpacingRuleProperty, static_cast<int>(rule));
    format.setProperty(LineSpacingValueProperty, value);
    switch (rule) {
    case LineSpacingRule::Single:
        format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacingRule::OneAndHalf:
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacingRule::Double:
        format.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacingRule::AtLeast:
        format.setLineHeight(pointsToPixels(value), QTextBlockFormat::MinimumHeight);
        break;
    case LineSpacingRule::Exactly:
        format.setLineHeight(pointsToPixels(value), QTextBlockFormat::FixedHeight);
        break;
    case LineSpacingRule::Multiple:
        format.setLineHeight(value > 0 ? value * 5 : 100, QTextBlockFormat::ProportionalHeight);
        break;
    }
}

QString pictureType(const QByteArray& data) {
    if (data.startsWith("\xFF\xD8\xFF")) {
        return QStringLiteral("jpeg");
    }
    if (data.startsWith("\x89PNG\r\n\x1A\n")) {
        return QStringLiteral("png");
    }
    return {};
}

namespace {

QSize headerSize(const QByteArray& data, const QString& type) {
    QBuffer buffer;
    buffer.setData(data); // shares the bytes
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, type.toLatin1()).size();
}

// The dots per inch a JPEG file states in its JFIF header (across, down); 0 when it states none.
std::pair<double, double> statedDotsPerInch(const QByteArray& data) {
    const auto byte = [&](int at) { return static_cast<unsigned char>(data.at(at)); };
    if (data.size() < 18 || byte(2) != 0xFF || byte(3) != 0xE0 ||
        data.mid(6, 5) != QByteArray("JFIF\0", 5)) {
        return {0, 0};
    }
    const int units = byte(13);
    const double x = byte(14) << 8 | byte(15);
    const double y = byte(16) << 8 | byte(17);
    if (units == 1) {
        return {x, y};
    }
    if (units == 2) {
        return {x * 2.54, y * 2.54};
    }
    return {0, 0};
}

} // namespace

Picture readPictureFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(
            QStringLiteral("The picture %1 cannot be read: %2").arg(fileName, file.errorString()));
    }
    Picture picture;
    picture.data = file.readAll();
    picture.type = pictureType(picture.data);
    if (picture.type.isEmpty()) {
        throw Error(
            QStringLiteral("The picture %1 is neither a JPEG nor a PNG file").arg(fileName));
    }
    // A picture drawn finer than the document's 96 pixels to the inch shows at the size its
    // resolution gives, so that it prints sharp; any other keeps one pixel to each of the
    // document's, as pictures always have.
    const auto [across, down] = statedDotsPerInch(picture.data);
    if (across > 72 * kPixelsPerPoint && down > 72 * kPixelsPerPoint) {
        const QSize pixels = headerSize(picture.data, picture.type);
        if (pixels.isValid()) {
            picture.widthPoints = pixels.width() * 72 / across;
            picture.heightPoints = pixels.height() * 72 / down;
        }
    }
    return picture;
}

qint64 decodedPictureBytes(const Picture& picture) {
    QSize size = headerSize(picture.data, picture.type);
    if (!size.isValid()) {
        return 0;
    }
    qint64 pixels = qint64{size.width()} * size.height();
    if (pixels > kMaxPicturePixels) {
        throw Error(QStringLiteral("The picture has %1x%2 pixels, more than the limit of %3 "
                                   "megapixels")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kMaxPicturePixels / 1'000'000));
    }
    return pixels * 4;
}

namespace {

// Reports of one run show the same few pictures again and again: each is decoded once. The
// cache holds the pictures' bytes and images up to a bound, then starts over.
class DecodedPictures {
public:
    std::optional<QImage> find(const Picture& picture) {
        std::lock_guard lock(m_mutex);
        auto found = m_images.constFind({picture.data, picture.type});
        if (found == m_images.constEnd()) {
            return std::nullopt;
        }
        return *found;
    }
    void keep(const Picture& picture, const QImage& image) {
        std::lock_guard lock(m_mutex);
        qint64 cost = picture.data.size() + image.sizeInBytes();
        if (m_bytes + cost > kMaxBytes) {
            m_images.clear();
            m_bytes = 0;
        }
        if (cost <= kMaxBytes) {
            m_images.insert({picture.data, picture.type}, image);
            m_bytes += cost;
        }
    }

private:
    static constexpr qint64 kMaxBytes = 128 << 20;
    std::mutex m_mutex;
    QHash<std::pair<QByteArray, QString>, QImage> m_images;
    qint64 m_bytes = 0;
};

DecodedPictures& decodedPictures() {
    static DecodedPictures cache;
    return cache;
}

} // namespace

QTextImageFormat pictureFormat(QTextDocument& document, const Picture& picture) {
    QImage image;
    bool typeMatches = picture.type == pictureType(picture.data);
    std::optional<QImage> decoded = typeMatches ? decodedPictures().find(picture) : std::nullopt;
    if (decoded) {
        image = *decoded;
    } else if (typeMatches) {
        decodedPictureBytes(picture); // refuses a picture too large before it is decoded
        QBuffer buffer;
        buffer.setData(picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.type.toLatin1());
        // Qt's own limit, shared by the whole process, is lower than ours: raise it for this
        // picture alone, which has passed our limit already.
        int qtLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(static_cast<int>((kMaxPicturePixels * 4 >> 20) + 1));
        image = reader.read();
        QImageReader::setAllocationLimit(qtLimit);
        if (!image.isNull()) {
            decodedPictures().keep(picture, image);
        }
    }
    if (image.isNull()) {
        throw Error(
            QStringLiteral("The picture is not a readable %1 image")
                .arg(picture.type.isEmpty() ? QStringLiteral("JPEG or PNG") : picture.type));
    }
    // Names only need to be unique within the document.
    static quint64 counter = 0;
    QUrl name(QStringLiteral("tarvik-picture:%1").arg(++counter));
    document.addResource(QTextDocument::ImageResource, name, image);

    QTextImageFormat format;
    format.setName(name.toString());
    double width = picture.widthPoints > 0 ? picture.widthPoints : pixelsToPoints(image.width());
    double height =
        picture.heightPoints > 0 ? picture.heightPoints : pixelsToPoints(image.height());
    format.setWidth(pointsToPixels(width));
    format.setHeight(pointsToPixels(height));
    format.setProperty(ImageDataProperty, picture.data);
    format.setProperty(ImageTypeProperty, picture.type);
    return format;
}

Picture pictureOf(const QTextImageFormat& format) {
    Picture picture;
    picture.data = format.property(ImageDataProperty).toByteArray();
    picture.type = format.stringProperty(ImageTypeProperty);
    picture.widthPoints = pixelsToPoints(format.width());
    picture.heightPoints = pixelsToPoints(format.height());
    return picture;
}

} // namespace tarvik::doc
