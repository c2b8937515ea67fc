#include "Plugin.h"

#include "HostConfig.h"

#include "platform/Codepage.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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
        return pluginFolder(QLatin1String(kLibraryName)) + QLatin1String(kLibraryName);
    }
    if (!choice.contains(QLatin1Char('/'))) {
        return pluginFolder(choice) + choice;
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
    void* const getPrjMgr = dlsym(m_library, TARVIK_EXPORT_NAME);
    if (!getPrjMgr) {
        throw Error(
            QStringLiteral("%1 has no %2 export").arg(path, QLatin1String(TARVIK_EXPORT_NAME)));
    }
    m_early = servesEarlierContract(path);
    if (m_early) {
        // The earlier contract (tarvik_early.h) has the same slots as tarvik.h's; only the
        // export's arguments and the callback's type differ, and this host converts them.
        using EarlyGetPrjMgrProc = void (*)(IPrjMgr * *manager, void* appWindow);
        m_errorLog = hostFolder(path) + QStringLiteral("tmp/tarvik-error.log");
        m_errorLogRead = QFileInfo(m_errorLog).size();
        reinterpret_cast<EarlyGetPrjMgrProc>(getPrjMgr)(&m_manager, nullptr);
    } else {
        m_window.Receive = &Plugin::receive;
        m_window.Context = this;
        reinterpret_cast<TGetPrjMgrProc>(getPrjMgr)(&m_manager, nullptr, &m_window);
    }
    if (!m_manager) {
        throwIfErrors(QStringLiteral("starting the plug-in"));
        throw Error(QStringLiteral("The plug-in %1 gave no project manager").arg(path));
    }
    if (m_early) {
        // Through the generic function pointer type, which any function pointer converts to
        // and from: the plug-in calls it back as the editor procedure it is.
        m_manager->SetProjectInfoMemo(reinterpret_cast<TProjectInfoProc>(
            reinterpret_cast<void (*)()>(&Plugin::writeProjectInfo)));
    } else {
        m_manager->SetProjectInfoMemo(&Plugin::fillProjectInfo);
    }
}

bool Plugin::servesEarlierContract(const QString& libraryPath) {
    return QFileInfo(libraryPath).fileName().startsWith(QLatin1String("libtarvikearly"));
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
    self->collect(split < 0 ? report : report.left(split), report);
}

void Plugin::collect(const QString& message, const QString& report) {
    m_errors << message;
    if (m_listener) {
        m_listener(message, report);
    }
}

void Plugin::collectLoggedErrors() {
    QFile log(m_errorLog);
    if (!log.open(QIODevice::ReadOnly)) {
        return;
    }
    if (log.size() < m_errorLogRead) {
        m_errorLogRead = 0; // the plug-in started a fresh log
    }
    log.seek(m_errorLogRead);
    const QString added = QString::fromUtf8(log.readAll());
    m_errorLogRead = log.pos();
    // Each report starts with its header line and names its message on a line of its own;
    // the other lines are notices, not errors.
    static const QString kHeader = QStringLiteral("Error report:\r\n");
    static const QString kMessage = QStringLiteral("Message: ");
    for (qsizetype at = added.indexOf(kHeader); at >= 0;) {
        const qsizetype next = added.indexOf(kHeader, at + kHeader.size());
        const QString report = added.mid(at, next < 0 ? -1 : next - at).trimmed();
        const qsizetype message = report.indexOf(kMessage);
        const qsizetype end = report.indexOf(QStringLiteral("\r\n"), message);
        collect(message < 0 ? report
                            : report.mid(message + kMessage.size(),
                                         end < 0 ? -1 : end - message - kMessage.size()),
                report);
        at = next;
    }
}

void Plugin::setErrorListener(ErrorListener listener) {
    m_listener = std::move(listener);
}

QStringList Plugin::takeErrors() {
    if (m_early) {
        collectLoggedErrors();
    }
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

void Plugin::writeProjectInfo(QTextDocument* editor) {
    const TProjectInfo& info = g_projectInfo.record();
    if (!editor || !info.IncludeInReport) {
        return;
    }
    auto text = [](const char* value) { return fromCp936(value); };
    auto number = [](double value) { return QString::number(value, 'g', 15); };
    const std::pair<const char*, QString> lines[] = {
        {"工程名称：", text(info.ProjectName)},
        {"建设地点：", text(info.ConstructionSite)},
        {"结构类型：", text(info.StructureType)},
        {"地上层数：", QString::number(info.StoreysAboveGround)},
        {"地下层数：", QString::number(info.StoreysBelowGround)},
        {"建筑高度(m)：", number(info.BuildingHeight)},
        {"标准层层高(m)：", number(info.StandardStoreyHeight)},
        {"总建筑面积(平方米)：", number(info.TotalFloorArea)},
        {"总工期(天)：", number(info.ConstructionPeriod)},
        {"建设单位：", text(info.Investor)},
        {"设计单位：", text(info.DesignInstitute)},
        {"勘察单位：", text(info.GeologicalSurvey)},
        {"监理单位：", text(info.SupervisingCompany)},
        {"施工单位：", text(info.ConstructionCompany)},
        {"项目经理：", text(info.ProjectManager)},
        {"技术负责人：", text(info.TechnicalLead)},
        {"工程说明：", text(info.ProjectDescription)},
    };
    QTextCursor cursor(editor);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("宋体")});
    plain.setFontPointSize(10.5);
    for (const auto& [label, value] : lines) {
        if (value.isEmpty()) {
            continue;
        }
        // Below the centred title, in the body's plain look; the empty paragraph the title
        // leaves under itself takes the first line.
        if (cursor.block().length() > 1) {
            cursor.insertBlock(QTextBlockFormat(), plain);
        } else {
            cursor.setBlockFormat(QTextBlockFormat());
        }
        cursor.insertText(QString::fromUtf8(label) + value, plain);
    }
    // The report goes on in a paragraph of its own, which takes the report's paragraph layout
    // instead of the last line here.
    cursor.insertBlock(QTextBlockFormat(), plain);
}

} // namespace tarvik::hostlib
