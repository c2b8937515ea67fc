#include "Plugin.h"

#include "HostConfig.h"

#include "platform/Codepage.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>

namespace tarvik::hostlib {
namespace {

// A copy with texts of its own: the information handed in may be gone before the plug-in asks
// for it (a scheme or approval form is written long after the item was made).
ProjectInfo g_projectInfo;

} // namespace

QString Plugin::libraryPath(const QString& choice) {
    if (choice.isEmpty()) {
        return pluginFolder() + QLatin1String(kLibraryName);
    }
    if (!choice.contains(QLatin1Char('/'))) {
        return pluginFolder() + choice;
    }
    return QFileInfo(choice).absoluteFilePath();
}

Plugin::Plugin(const QString& libraryPath) : m_path(QFileInfo(libraryPath).absoluteFilePath()) {
    // dlopen searches the system's folders for a name without a folder: never for a host's own
    // plug-in.
    const QString& path = m_path;
    if (!QFileInfo(path).isFile()) {
        throw Error(QStringLiteral("Cannot load the plug-in %1: %2")
                        .arg(path, QFileInfo::exists(path)
                                       ? QStringLiteral("it is not a file")
                                       : QStringLiteral("there is no such file")));
    }
    m_library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        throw Error(QStringLiteral("Cannot load the plug-in %1: %2")
                        .arg(path, QString::fromLocal8Bit(dlerror())));
    }
    auto getPrjMgr = reinterpret_cast<TGetPrjMgrProc>(dlsym(m_library, TARVIK_EXPORT_NAME));
    if (!getPrjMgr) {
        throw Error(
            QStringLiteral("%1 has no %2 export").arg(path, QLatin1String(TARVIK_EXPORT_NAME)));
    }
    m_window.Receive = &Plugin::receive;
    m_window.Context = this;
    getPrjMgr(&m_manager, nullptr, &m_window);
    if (!m_manager) {
        throwIfErrors(QStringLiteral("starting the plug-in"));
        throw Error(QStringLiteral("The plug-in %1 gave no project manager").arg(path));
    }
    m_manager->SetProjectInfoMemo(&Plugin::fillProjectInfo);
}

Plugin::~Plugin() {
    // The library stays loaded: the items it made live until the process ends.
    if (m_manager) {
        m_manager->SetProjectInfoMemo(nullptr);
    }
}

ITarvikTools& Plugin::tools() const {
    void* tools = nullptr;
    if (m_manager->QueryInterface(&IID_ITarvikTools, &tools) != TARVIK_S_OK || !tools) {
        throw Error(QStringLiteral("This plug-in offers no developer tools"));
    }
    return *static_cast<ITarvikTools*>(tools);
}

void Plugin::receive(void* context, uintptr_t, const TCopyDataStruct* data) {
    auto* self = static_cast<Plugin*>(context);
    if (!data || !data->Data || data->ByteCount == 0) {
        return;
    }
    QByteArray bytes(static_cast<const char*>(data->Data),
                     static_cast<qsizetype>(data->ByteCount - 1));
    QString report = fromCp936(bytes);
    // "message$report": the report's first line names the operation.
    qsizetype split = report.lastIndexOf(QStringLiteral("$Operation: "));
    if (split < 0) {
        split = report.indexOf(QLatin1Char('$'));
    }
    const QString message = split < 0 ? report : report.left(split);
    self->m_errors << message;
    if (self->m_listener) {
        self->m_listener(message, report);
    }
}

void Plugin::setErrorListener(ErrorListener listener) {
    m_listener = std::move(listener);
}

QStringList Plugin::takeErrors() {
    QStringList errors = m_errors;
    m_errors.clear();
    return errors;
}

void Plugin::throwIfErrors(const QString& doing) {
    throwIfErrorsSince(0, doing);
}

void Plugin::throwIfErrorsSince(qsizetype mark, const QString& doing) {
    mark = std::clamp<qsizetype>(mark, 0, m_errors.size());
    if (mark == m_errors.size()) {
        return;
    }
    const QStringList errors = m_errors.mid(mark);
    m_errors.resize(mark);
    throw Error(QStringLiteral("The plug-in failed while %1: %2")
                    .arg(doing, errors.join(QStringLiteral("; "))));
}

void Plugin::setProjectInfo(const ProjectInfo& info) {
    g_projectInfo = info;
}

void Plugin::fillProjectInfo(TProjectInfo* info) {
    if (info) {
        *info = g_projectInfo.record();
    }
}

} // namespace tarvik::hostlib
