// Draws the report pictures of every module into the picture folder of the host folder. Run by
// the build; each module's set lives in a source file of its own.
#include "PictureSets.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik-pictures PICTURE_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "tarvik-pictures: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    try {
        tarvik::pictures::drawSteelBracketPictures(folder);
        tarvik::pictures::drawLatticePictures(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
