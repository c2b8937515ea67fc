// tarvik-desk: the desktop host of the plug-in. It keeps a project tree of calculation items,
// opens each in the plug-in's form and writes their reports; like tarvik-cli it loads
// libtarvik.so from its own folder and talks to it only through the public header.
#include "DeskIcon.h"
#include "DeskMessages.h"
#include "DeskScreenshots.h"
#include "DeskWindow.h"

#include "hostlib/HostConfig.h"
#include "hostlib/Plugin.h"
#include "platform/CrashReporter.h"
#include "platform/Error.h"
#include "platform/QtDialogs.h"
#include "platform/Screenshots.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace tarvik;

struct Arguments {
    QString project;
    QString library;
    QString reports;     // write every report into this folder and end
    QString screenshots; // draw the windows into this folder and end
    QString icon;        // draw the icon into this file and end
};

std::optional<Arguments> parse(QApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The desktop host of the Tarvik plug-in."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PROJECT"),
                                 QStringLiteral("A project file to open."),
                                 QStringLiteral("[PROJECT]"));
    QCommandLineOption library(QStringLiteral("library"),
                               QStringLiteral("The plug-in library (default: libtarvik.so beside "
                                              "the program)."),
                               QStringLiteral("FILE"));
    QCommandLineOption reports(QStringLiteral("reports"),
                               QStringLiteral("Write the report of every item of PROJECT into "
                                              "DIR, then end (status 1 when one is incomplete)."),
                               QStringLiteral("DIR"));
    QCommandLineOption screenshots(QStringLiteral("screenshots"),
                                   QStringLiteral("Draw the program's windows into DIR, then end."),
                                   QStringLiteral("DIR"));
    QCommandLineOption icon(QStringLiteral("write-icon"),
                            QStringLiteral("Draw the program's icon into FILE (PNG), then end."),
                            QStringLiteral("FILE"));
    parser.addOptions({library, reports, screenshots, icon});
    parser.process(application);
    Arguments arguments{parser.positionalArguments().value(0), parser.value(library),
                        parser.value(reports), parser.value(screenshots), parser.value(icon)};
    if (parser.positionalArguments().size() > 1 ||
        (!arguments.reports.isEmpty() && arguments.project.isEmpty())) {
        QTextStream(stderr) << parser.helpText();
        return std::nullopt;
    }
    return arguments;
}

// Drawing needs no display: those runs use the offscreen platform whatever the session has.
bool drawsOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0 ||
            std::strcmp(argv[i], "--write-icon") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (drawsOnly(argc, argv)) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("tarvik-desk"));
    application.setWindowIcon(desk::deskIcon());
    QTextStream err(stderr);
    std::optional<Arguments> arguments = parse(application);
    if (!arguments) {
        return 2;
    }
    if (!arguments->icon.isEmpty()) {
        return desk::drawDeskIcon(TARVIK_DESK_ICON_SIZE).save(arguments->icon, "PNG") ? 0 : 1;
    }
    const bool batch = !arguments->reports.isEmpty() || !arguments->screenshots.isEmpty();
    if (!batch && !windowsCanBeShown()) {
        // A window nobody can see would wait for nobody for ever.
        err << "tarvik-desk: no display can show the window; use --reports DIR or --screenshots DIR"
            << Qt::endl;
        return 2;
    }
    // A run that writes files and ends asks nobody: its messages go to standard error and
    // the log instead of boxes that would wait for a person.
    if (!batch) {
        installWindowServices();
    }
    // What the program's own windows could not handle goes to the log beside the plug-in's.
    struct ReporterScope {
        CrashReporter reporter;
        ReporterScope() { setCrashReporter(&reporter); }
        ~ReporterScope() { setCrashReporter(nullptr); }
    } scope;
    try {
        const QString library = hostlib::Plugin::libraryPath(arguments->library);
        // An installed earlier build keeps its files in a folder of its own; a folder that
        // cannot be made is told like any other failure to start.
        const QString folder = hostlib::hostFolder(library);
        scope.reporter.setLogFile(folder + QStringLiteral("tmp/tarvik-desk.log"));
        // An action that failed unexpectedly is over; the person learns of it, the log keeps it.
        scope.reporter.setNotification(
            [](const CrashRecord& record) { desk::showError(record.message); });
        hostlib::Plugin plugin(library);
        hostlib::HostConfig config = hostlib::HostConfig::read(folder);
        if (!arguments->screenshots.isEmpty()) {
            desk::registerDeskScreenshots(plugin, config);
            int written = renderScreenshots(QDir(arguments->screenshots).absolutePath());
            for (const QString& report : plugin.takeErrors()) {
                err << "tarvik-desk: " << report << Qt::endl;
            }
            QTextStream(stdout) << "Wrote " << written << " windows into " << arguments->screenshots
                                << Qt::endl;
            return 0;
        }
        desk::TDeskWindow window(plugin, config);
        window.setRecentFile(folder + QStringLiteral("tmp/tarvik-desk.ini"));
        window.show();
        if (!arguments->project.isEmpty() && !window.openProject(arguments->project)) {
            if (!arguments->reports.isEmpty()) {
                return 1;
            }
        }
        if (!arguments->reports.isEmpty()) {
            int written = window.writeAllReports(arguments->reports);
            // What was written and what went wrong is on standard error already, as logged.
            return written >= 0 && window.incompleteReports() == 0 ? 0 : 1;
        }
        return application.exec();
    } catch (const Error& e) {
        err << "tarvik-desk: " << e.message() << Qt::endl;
        desk::showError(e.message());
        return 1;
    }
}
