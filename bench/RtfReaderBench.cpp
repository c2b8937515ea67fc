// Reading RTF must cost time linear in the input: each shape is read at 1x, 10x and 100x its
// smallest size, and 100x the input should take at most about 150x the time of 1x. Compare
// the times of one shape's sizes (or its bytes_per_second, which should stay about level).
// Each shape is read into a document without a layout (the reader's own cost) and into one
// with a layout, as the preview editor's (what showing the result adds). One paragraph with
// 20,000 fonts laid out stays slow: Qt's font cache scans all its fonts for each new one.
// Tables are read whole before they go into the document: their rows cost the same. Laid
// out, a cell merged down all the rows of its table costs Qt's layout the rows times the
// rows it spans, so MergedTableRowsLaidOut grows with the square of its size.
// EightLargePictures shows the budget for decoded pictures: its peak memory stays under it.
#include "platform/Error.h"
#include "platform/QtApplication.h"
#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <string>

#include <sys/resource.h>
#include <zlib.h>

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

// A one-colour RGB picture of any size as PNG, written a row at a time: the benchmark's own
// memory must not hide what reading the picture costs.
QByteArray oneColourPng(int width, int height) {
    auto chunk = [](QByteArray& png, const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        auto bigEndian = [](quint32 value) {
            QByteArray bytes(4, '\0');
            qToBigEndian(value, bytes.data());
            return bytes;
        };
        png += bigEndian(static_cast<quint32>(data.size())) + body;
        png += bigEndian(static_cast<quint32>(
            crc32(0, reinterpret_cast<const Bytef*>(body.constData()), body.size())));
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    QByteArray row(1 + 3 * width, '\x40');
    row[0] = 0; // no filter
    QByteArray compressed;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    char out[65536];
    for (int y = 0; y < height; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof(out);
            deflate(&stream, flush);
            compressed.append(out, static_cast<qsizetype>(sizeof(out) - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", {});
    return png;
}

QByteArray manyPictures(int count) {
    QByteArray picture =
        "{\\pict\\pngblip\\picwgoal60\\pichgoal60 " + oneColourPng(4, 4).toHex() + "}";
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

// Rows of a four-column table with borders, as an approval form's check items come.
QByteArray tableRows(int count) {
    QByteArray row = "\\trowd\\trgaph108\\trleft-108";
    for (int cell = 1; cell <= 4; ++cell) {
        row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrdb\\brdrw10\\cellx" +
               QByteArray::number(cell * 2000);
    }
    row += "\\pard\\intbl\\f0 \\'d6\\'d0\\cell b\\cell c\\cell d\\cell\\row\n";
    QByteArray rtf = kHeader + kTwoFonts;
    for (int i = 0; i < count; ++i) {
        rtf += row;
    }
    return rtf + "\\pard\\par}";
}

// The same rows with the first column merged from top to bottom: one cell spans them all.
QByteArray mergedTableRows(int count) {
    QByteArray rtf = kHeader + kTwoFonts;
    for (int i = 0; i < count; ++i) {
        rtf += QByteArray(i == 0 ? "\\trowd\\clvmgf" : "\\trowd\\clvmrg") +
               "\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\n";
    }
    return rtf + "\\pard\\par}";
}

long peakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Eight 5600x5600 pictures in a file of 2 MB once took 1 GB to read. The budget refuses the
// file at its third picture; the peak memory of the process shows what reading it cost. Runs
// first, so that no other benchmark's peak hides its own.
void EightLargePictures(benchmark::State& state) {
    ensureQtApplication();
    QByteArray picture = "{\\pict\\pngblip " + oneColourPng(5600, 5600).toHex() + "}";
    QByteArray rtf = kHeader + kTwoFonts;
    for (int i = 0; i < 8; ++i) {
        rtf += picture;
    }
    rtf += "\\par}";
    // Google Benchmark calls this more than once: the peak before the first read is the base.
    static const long before = peakMemoryKiB();
    QString refusal;
    for (auto _ : state) {
        QTextDocument document;
        try {
            readRtf(rtf, document);
        } catch (const Error& error) {
            refusal = error.message();
        }
    }
    state.counters["file_MB"] = rtf.size() / 1e6;
    state.counters["peak_growth_MiB"] = (peakMemoryKiB() - before) / 1024.0;
    state.SetLabel(refusal.toStdString());
}
BENCHMARK(EightLargePictures)->Unit(benchmark::kMillisecond);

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
        {"TableRows", tableRows, 20},
        {"MergedTableRows", mergedTableRows, 5},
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
