// tarvik: a command-line host of the plug-in, for a site engineer or a script that batches
// reports. It loads libtarvik.so from its own folder and talks to it only through the public
// header.
#include "hostlib/HostError.h"
#include "Commands.h"

#include "platform/Version.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only preview and the edits open a window; every other command runs offscreen, so that an
// unset or unreachable display never ends the program before it starts. Those that show
// windows take the session's display and fall back to offscreen, where the plug-in says that
// no window can be shown.
// Qt wants a private runtime folder and complains on every start without one.
void prepareEnvironment(bool showsWindows) {
    if (!showsWindows) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (const char* chosen = std::getenv("QT_QPA_PLATFORM")) {
        if (!std::strstr(chosen, "offscreen")) {
            ::setenv("QT_QPA_PLATFORM", (std::string(chosen) + ";offscreen").c_str(), 1);
        }
    } else {
        ::setenv("QT_QPA_PLATFORM",
                 std::getenv("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen", 1);
    }
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        QByteArray folder = QDir::tempPath().toLocal8Bit() + "/tarvik-runtime-" + QByteArray::number(::getuid());
        ::mkdir(folder.constData(), 0700);
        ::chmod(folder.constData(), 0700);
        ::setenv("XDG_RUNTIME_DIR", folder.constData(), 0);
    }
}

// Global options come before the command and take a value each.
bool isGlobalOption(const char* argument) {
    return std::strcmp(argument, "--library") == 0;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1; // the command
    while (first + 1 < argc && isGlobalOption(argv[first])) {
        first += 2;
    }
    const int left = argc - first;
    const bool showsWindows = left > 0 && (std::strcmp(argv[first], "preview") == 0 ||
                                           std::strcmp(argv[first], "edit") == 0 ||
                                           (left > 1 && std::strcmp(argv[first], "project") == 0 &&
                                            std::strcmp(argv[first + 1], "edit") == 0));
    prepareEnvironment(showsWindows);
    QApplication application(argc, argv);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // The command's own options take the global ones as well.
    QStringList global = arguments.mid(0, first - 1);
    arguments = arguments.mid(first - 1);
    using namespace tarvik::cli;
    using tarvik::hostlib::UsageError;
    if (arguments.isEmpty() || arguments[0] == QLatin1String("help") ||
        arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h")) {
        QTextStream(stdout) << usage() << Qt::endl;
        return arguments.isEmpty() ? 2 : 0;
    }
    if (arguments[0] == QLatin1String("--version")) {
        QTextStream(stdout) << "tarvik-cli " << tarvik::tarvikVersion() << Qt::endl;
        return 0;
    }
    static const std::map<QString, int (*)(const Options&)> kCommands = {
        {QStringLiteral("types"), &runTypes},       {QStringLiteral("params"), &runParams},
        {QStringLiteral("report"), &runReport},     {QStringLiteral("defaults"), &runDefaults},
        {QStringLiteral("project"), &runProject},   {QStringLiteral("preview"), &runPreview},
        {QStringLiteral("edit"), &runEdit},
        {QStringLiteral("screenshots"), &runScreenshots},
        {QStringLiteral("sheet"), &runSheet},       {QStringLiteral("approval"), &runApproval},
        {QStringLiteral("scheme"), &runScheme},
    };
    auto command = kCommands.find(arguments[0]);
    try {
        if (command == kCommands.end()) {
            throw UsageError(QStringLiteral("Unknown command \"%1\"\n\n%2").arg(arguments[0], usage()));
        }
        return command->second(parseOptions(arguments.mid(1) + global));
    } catch (const UsageError& e) {
        err << "tarvik: " << e.message() << Qt::endl;
        return 2;
    } catch (const tarvik::Error& e) {
        err << "tarvik: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << "tarvik: " << e.what() << Qt::endl;
        return 1;
    }
}
