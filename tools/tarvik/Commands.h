// The commands of the host program. Each returns the exit status; a UsageError means the
// call was wrong (status 2), any other Error that the work failed (status 1).
#pragma once

#include <QString>
#include <QStringList>

namespace tarvik::cli {

struct Options {
    QStringList positional;
    QStringList settings; // --set KEY=VALUE
    QString output;       // -o
    QString info;         // --info
    QString project;      // --project
    QString caption;      // --caption
    QString format;       // --format
    QString library;      // --library: the plug-in to load
    int item = 0;         // --item (1-based)
    int count = 1;        // --count: how many items of each type project add makes
    bool all = false;     // --all
    bool force = false;   // --force
    bool creatableOnly = false; // --creatable
};

// Parses the arguments after the command name.
Options parseOptions(const QStringList& arguments);

int runTypes(const Options& options);
int runParams(const Options& options);
int runReport(const Options& options);
int runPreview(const Options& options);
int runEdit(const Options& options);
int runDefaults(const Options& options);
int runProject(const Options& options);
int runSheet(const Options& options);
int runApproval(const Options& options);
int runScheme(const Options& options);
int runScreenshots(const Options& options);

QString usage();

} // namespace tarvik::cli
