#include "platform/PdfFixes.h"

#include <QFont>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace tarvik;

// The character map of a PDF as Qt's writer writes it, with the glyph codes (left) and the
// character codes (right) of each kind of line.
TEST(PdfFixes, CharacterMapsNameTheIdeographsAndKeepEverythingElse) {
    QRawFont face = QRawFont::fromFont(QFont(QStringLiteral("Noto Serif CJK SC")));
    ASSERT_EQ(face.familyName(), QStringLiteral("Noto Serif CJK SC")) << "run scripts/install-deps";
    const QByteArray before = "/CIDInit /ProcSet findresource begin\n"
                              "/CMapName /Adobe-Identity-UCS def\n"
                              "1 begincodespacerange\n<2F40> <2F40>\nendcodespacerange\n"
                              "2 beginbfchar\n<0001> <2F40>\n<2F40> <0041>\nendbfchar\n"
                              "3 beginbfrange\n"
                              "<0002> <0002> <2F9C>\n"
                              "<0003> <0004> <2F40>\n"
                              "<0005> <0006> [ <2EE2> <2F40> <4E00> ]\n"
                              "endbfrange\nendcmap\n";
    const QByteArray after = "/CIDInit /ProcSet findresource begin\n"
                             "/CMapName /Adobe-Identity-UCS def\n"
                             // not characters: unchanged
                             "1 begincodespacerange\n<2F40> <2F40>\nendcodespacerange\n"
                             // ⽀ is 支; a glyph code stays as it is
                             "2 beginbfchar\n<0001> <652F>\n<2F40> <0041>\nendbfchar\n"
                             "3 beginbfrange\n"
                             "<0002> <0002> <8DB3>\n" // ⾜ is 足
                             "<0003> <0004> <2F40>\n" // counts up from its code: unchanged
                             "<0005> <0006> [ <9A6C> <652F> <4E00> ]\n" // ⻢ is 马
                             "endbfrange\nendcmap\n";
    EXPECT_EQ(pdf::withIdeographsForRadicals(before, face), after);
}
