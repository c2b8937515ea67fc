// The plug-in as a host sees it: a library loaded at run time and reached only through the
// public header. Errors the plug-in reports to the host window are collected here.
#pragma once

#include <tarvik/tarvik.h>
#include <tarvik/tarvik_tools.h>

#include "ProjectInfoFile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvik::hostlib {

class Plugin {
public:
    // The plug-in's library file, looked for in pluginFolder(kLibraryName) (HostConfig.h).
    static constexpr const char* kLibraryName = "libtarvik.so";
    // The earlier build's library. A library whose file name starts with "libtarvikearly" is
    // taken to serve the earlier contract (tarvik_early.h): its export takes two arguments,
    // its project-information callback receives the report's editor, and it reports its
    // errors to "tmp/tarvik-error.log" in its host folder (hostFolder(path)) instead of a host
    // window.
    static constexpr const char* kEarlyLibraryName = "libtarvikearly.so";
    static bool servesEarlierContract(const QString& libraryPath);

    // The library a host was asked to load: empty chooses kLibraryName, and a bare file name
    // is looked up in pluginFolder(choice) (beside the host program, or in an installation's
    // plug-in folder); any other path is taken as it is (a relative one from the working folder).
    // The result is an absolute path.
    static QString libraryPath(const QString& choice = QString());

    // Loads the library at the path (see libraryPath) and asks for the project manager; raises
    // an Error naming the file when it is missing, cannot be loaded, or has no export.
    // One for the process, kept until it ends: the plug-in sends its reports to this object
    // from then on, and its items outlive it anyway.
    explicit Plugin(const QString& libraryPath);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const QString& path() const { return m_path; }
    bool isEarlierBuild() const { return m_early; }
    IPrjMgr& manager() const { return *m_manager; }
    // The developer's tools; raises an Error when the plug-in has none.
    ITarvikTools& tools() const;

    // The error reports received since the last call, as "message" lines (UTF-8 text). From
    // the earlier build: the reports its error log gained since the last call (the listener
    // hears of them here).
    QStringList takeErrors();
    // Raises an Error with the collected reports when there are any.
    void throwIfErrors(const QString& doing);
    // How many reports are collected: a mark before an action, so that throwIfErrorsSince
    // raises only the action's own reports and leaves earlier ones for the host to take.
    qsizetype errorMark() const { return m_errors.size(); }
    void throwIfErrorsSince(qsizetype mark, const QString& doing);
    // Called with each error report as it arrives (the message, then the whole report), besides
    // collecting it; a host that logs or shows reports at once sets one. Empty removes it.
    using ErrorListener = std::function<void(const QString& message, const QString& report)>;
    void setErrorListener(ErrorListener listener);

    // The project information the plug-in's reports ask for from now on.
    void setProjectInfo(const ProjectInfo& info);

private:
    static void receive(void* context, uintptr_t sender, const TCopyDataStruct* data);
    static void fillProjectInfo(TProjectInfo* info);
    // The earlier build's callback: the information written into the report itself.
    static void writeProjectInfo(QTextDocument* editor);
    void collect(const QString& message, const QString& report);
    void collectLoggedErrors();

    QString m_path;
    void* m_library = nullptr;
    IPrjMgr* m_manager = nullptr;
    THostWindow m_window{};
    bool m_early = false;
    QString m_errorLog;        // the earlier build's error log
    qint64 m_errorLogRead = 0; // how much of it was read
    QStringList m_errors;
    ErrorListener m_listener;
};

} // namespace tarvik::hostlib
