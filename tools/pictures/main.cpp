// Draws the report pictures of every module into the picture folder of the host folder, or with
// "--early" those of the earlier build. Run by the build; each set lives in a source file of its
// own.
#include "PictureSets.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // The earlier build has no lattice column and shows formulas as pictures.
    const bool early = argc == 3 && std::strcmp(argv[1], "--early") == 0;
    if (argc != 2 && !early) {
        std::fprintf(stderr, "usage: tarvik-pictures [--early] PICTURE_FOLDER\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    const QString folder = QString::fromLocal8Bit(path);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "tarvik-pictures: cannot make the folder %s\n", path);
        return 1;
    }
    try {
        tarvik::pictures::drawSteelBracketPictures(folder);
        if (early) {
            tarvik::pictures::drawEarlyFormulaPictures(folder);
        } else {
            tarvik::pictures::drawLatticePictures(folder);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
