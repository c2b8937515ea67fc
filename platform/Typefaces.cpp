#include "Typefaces.h"

#include "rtf/RtfCommon.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <mutex>

namespace tarvik {
namespace {

// Liberation Serif keeps the widths of Times New Roman, so Latin lines break where they do
// there. It also sets the Latin letters and digits of 宋体 text: the Song faces shape Latin
// with glyphs a PDF cannot map back to text, and copied numbers would come out empty.
QStringList latinFaces() {
    return {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")};
}

// Noto Serif CJK SC comes first for its real Bold (titles and headings are bold 宋体); its
// Adobe name, then a Ming face without bold, follow for systems that packaged those instead.
QStringList songFaces() {
    return {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
            QStringLiteral("AR PL UMing CN")};
}

// The names documents give these fonts, common aliases included.
QStringList documentNames() {
    return {rtf::songTi(), QStringLiteral("SimSun"), QStringLiteral("新宋体"),
            QStringLiteral("NSimSun"), rtf::timesNewRoman()};
}

} // namespace

void useRenderingFaces() {
    // Qt consults substitutes only for a family it does not have, which keeps a real 宋体 in
    // charge where one is installed, and takes a character the first face lacks from the next
    // one, so that no character falls through to a sans-serif face. The table is process-wide
    // and the plug-in shares the process with its host: it only adds the document names.
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList faces = latinFaces() + songFaces();
        for (const QString& name : documentNames()) {
            QFont::insertSubstitutions(name, faces);
        }
    });
}

QString songFace() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : songFaces()) {
        if (installed.contains(face, Qt::CaseInsensitive)) {
            return face;
        }
    }
    return {};
}

} // namespace tarvik
