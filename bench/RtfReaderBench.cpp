// Reading RTF must cost time linear in the input: each shape is read at 1x, 10x and 100x its
// smallest size, and 100x the input should take at most about 150x the time of 1x. Compare
// the times of one shape's sizes (or its bytes_per_second, which should stay about level).
// Each shape is read into a document without a layout (the reader's own cost) and into one
// with a layout, as the preview editor's (what showing the result adds). One paragraph with
// 20,000 fonts laid out stays slow: Qt's font cache scans all its fonts for each new one.
#include "platform/QtApplication.h"
#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>

using namespace tarvik;

namespace {

const QByteArray kHeader = "{\\rtf1\\ansi\\ansicpg936\\deff0";
const QByteArray kTwoFonts =
    "{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fcharset0 Times New Roman;}}";

// The shapes the smallest file repeats: `count` of the shape's unit in one paragraph.
QByteArray alternatingFonts(int count) {
    QByteArray rtf = kHeader + kTwoFonts;
    for (int i = 0; i < count; ++i) {
        rtf += i % 2 == 0 ? "\\f0 a" : "\\f1 b";
    }
    return rtf + "\\par}";
}

QByteArray manyFonts(int count) {
    QByteArray rtf = kHeader + "{\\fonttbl";
    for (int i = 0; i < count; ++i) {
        rtf += "{\\f" + QByteArray::number(i) + "\\fcharset0 Font " + QByteArray::number(i) + ";}";
    }
    rtf += "}";
    for (int i = 0; i < count; ++i) {
        rtf += "\\f" + QByteArray::number(i) + " x";
    }
    return rtf + "\\par}";
}

QByteArray smallPng() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QByteArray manyPictures(int count) {
    QByteArray picture = "{\\pict\\pngblip\\picwgoal60\\pichgoal60 " + smallPng().toHex() + "}";
    QByteArray rtf = kHeader + kTwoFonts;
    for (int i = 0; i < count; ++i) {
        rtf += picture;
    }
    return rtf + "\\par}";
}

QByteArray boldToggles(int count) {
    QByteArray rtf = kHeader + kTwoFonts;
    for (int i = 0; i < count; ++i) {
        rtf += i % 2 == 0 ? "\\b a" : "\\b0 b";
    }
    return rtf + "\\par}";
}

// Laid out, the document is read as into the preview editor's document, which has a layout;
// without one, the reader's own cost shows alone.
void readShape(benchmark::State& state, QByteArray (*shape)(int), bool laidOut) {
    ensureQtApplication();
    const QByteArray rtf = shape(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        if (laidOut) {
            document.documentLayout();
        }
        readRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.SetComplexityN(state.range(0));
}

// 100x of each is the size that took tens of seconds when every insert laid out the paragraph
// again and every font made a format that collided with all the others.
const bool kRegistered = [] {
    const struct {
        const char* name;
        QByteArray (*shape)(int);
        int smallest;
    } shapes[] = {
        {"AlternatingTwoFonts", alternatingFonts, 200},
        {"ManyFontsEachUsedOnce", manyFonts, 200},
        {"ManySmallPictures", manyPictures, 200},
        {"ManyBoldToggles", boldToggles, 4000},
    };
    for (bool laidOut : {false, true}) {
        for (const auto& shape : shapes) {
            std::string name = std::string(shape.name) + (laidOut ? "LaidOut" : "");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [shape = shape.shape, laidOut](benchmark::State& state) {
                                             readShape(state, shape, laidOut);
                                         })
                ->Arg(shape.smallest)
                ->Arg(shape.smallest * 10)
                ->Arg(shape.smallest * 100)
                ->Unit(benchmark::kMillisecond)
                ->Complexity(benchmark::oN);
        }
    }
    return true;
}();

} // namespace
