// The plug-in as a host sees it: loaded from the host program's folder, reached only through
// the public header. Errors the plug-in reports to the host window are collected here.
#pragma once

#include <tarvik/tarvik.h>
#include <tarvik/tarvik_tools.h>

#include "ProjectInfoFile.h"

#include <QString>
#include <QStringList>

namespace tarvik::hostlib {

class Plugin {
public:
    // Loads "libtarvik.so" from the folder and asks for the project manager; raises an Error
    // when the library or its export is missing.
    explicit Plugin(const QString& folder);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    IPrjMgr& manager() const { return *m_manager; }
    // The developer's tools; raises an Error when the plug-in has none.
    ITarvikTools& tools() const;

    // The error reports received since the last call, as "message" lines (UTF-8 text).
    QStringList takeErrors();
    // Raises an Error with the collected reports when there are any.
    void throwIfErrors(const QString& doing);

    void setProjectInfo(const ProjectInfo& info);

private:
    static void receive(void* context, uintptr_t sender, const TCopyDataStruct* data);
    static void fillProjectInfo(TProjectInfo* info);

    void* m_library = nullptr;
    IPrjMgr* m_manager = nullptr;
    THostWindow m_window{};
    QStringList m_errors;
};

} // namespace tarvik::hostlib
