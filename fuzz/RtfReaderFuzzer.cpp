// Any bytes given to the RTF reader either read or raise tarvik::Error; nothing else may
// happen. What was read must also survive our own round trip: its RTF reads back without
// error and writes the very same bytes again.
#include "platform/Error.h"
#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Pictures and fonts want an application object. It gets arguments of its own: Qt takes
    // out those it knows, and these belong to libFuzzer.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    try {
        tarvik::readRtf(input, document);
    } catch (const tarvik::Error&) {
        return 0;
    }
    QByteArray written = tarvik::writeRtf(document);
    QTextDocument again;
    tarvik::readRtf(written, again); // an Error escaping here is a finding too
    QByteArray rewritten = tarvik::writeRtf(again);
    if (rewritten != written) {
        std::fprintf(stderr, "The round trip changed the RTF.\nFirst:\n%s\nSecond:\n%s\n",
                     written.constData(), rewritten.constData());
        std::abort();
    }
    return 0;
}
