// Any bytes in a configuration file read without a crash, and every key the file lists can be
// looked up again under its section.
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString& inputPath() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("tarvik-fuzz-%1.ini").arg(::getpid()));
    return path;
}

void removeInput() {
    QFile::remove(inputPath());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(removeInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(inputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(inputPath()));
            std::abort();
        }
    }
    tarvik::IniFile ini(inputPath());
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            if (!ini.hasKey(section, key)) {
                std::fprintf(stderr, "listed key [%s] %s cannot be read\n", qPrintable(section),
                             qPrintable(key));
                std::abort();
            }
            ini.readString(section, key);
            ini.readInteger(section, key, 0);
        }
    }
    ini.readString(QStringLiteral("tarvik"), QStringLiteral("钢筋支架"));
    return 0;
}
