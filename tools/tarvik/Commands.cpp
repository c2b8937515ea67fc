#include "Commands.h"

#include "hostlib/HostConfig.h"
#include "hostlib/HostError.h"
#include "hostlib/JsonFile.h"
#include "hostlib/Params.h"
#include "hostlib/Plugin.h"
#include "hostlib/ProjectFile.h"
#include "hostlib/ProjectInfoFile.h"
#include "hostlib/Reports.h"

#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/DocumentConversions.h"
#include "platform/DocumentExport.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextDocument>
#include <QTextStream>

#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <optional>

namespace tarvik::cli {

using namespace tarvik::hostlib;

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// The plug-in, loaded on first use, with the project information of this run.
struct Session {
    explicit Session(const Options& options) : library(options.library) {}

    QString library; // --library, empty for the one beside the program
    // The library's own folder: the earlier build's has other type identifiers and defaults.
    QString folder = hostFolder(Plugin::libraryPath(library));
    HostConfig config = HostConfig::read(folder);
    std::unique_ptr<Plugin> plugin;

    Plugin& load() {
        if (!plugin) {
            plugin = std::make_unique<Plugin>(Plugin::libraryPath(library));
        }
        return *plugin;
    }

    IKxObj& create(const ItemType& type) {
        Plugin& p = load();
        IKxObj* item = p.manager().CreateItem(type.id);
        // A bad stored default is reported, but the item is still made.
        for (const QString& problem : p.takeErrors()) {
            err() << "warning: " << problem << Qt::endl;
        }
        if (!item) {
            throw Error(
                QStringLiteral("The plug-in cannot make a %1 item (identifier %2) in this build")
                    .arg(type.name)
                    .arg(type.id));
        }
        return *item;
    }
};

QString requirePositional(const Options& options, int index, const char* what) {
    if (options.positional.size() <= index) {
        throw UsageError(QStringLiteral("Missing %1\n\n%2").arg(QLatin1String(what), usage()));
    }
    return options.positional[index];
}

void requireNoMore(const Options& options, int count) {
    if (options.positional.size() > count) {
        throw UsageError(
            QStringLiteral("Unexpected argument \"%1\"").arg(options.positional[count]));
    }
}

// What building a report told beside the document: why it is incomplete (empty for a
// finished report) and the errors the plug-in raised on the way there.
struct ReportOutcome {
    QString reason;
    QStringList errors;

    bool complete() const { return reason.isEmpty(); }

    // An incomplete report is written all the same, and says so on standard error.
    void tell(const QString& path) const {
        if (complete()) {
            return;
        }
        // The item stopped with its red line (and may have raised the error behind it): the
        // user needs that line in the file, and the run must not look like a success.
        for (const QString& error : errors) {
            err() << "tarvik: " << error << Qt::endl;
        }
        err() << "tarvik: the report " << path << " is incomplete: " << reason << Qt::endl;
    }
};

// Builds the item's report into the document.
ReportOutcome buildReport(Plugin& plugin, IKxObj& item, QTextDocument& document) {
    ReportOutcome outcome{writeItemReport(plugin, item, document), {}};
    if (!outcome.complete()) {
        outcome.errors = plugin.takeErrors();
    }
    return outcome;
}

// Writes the report; whether it is complete.
bool writeReport(Plugin& plugin, IKxObj& item, const QString& path) {
    // Check the extension before any work, so that nothing is written for a wrong one.
    QString suffix = QFileInfo(path).suffix().toLower();
    if (!documentFormats().contains(suffix)) {
        throw UsageError(QStringLiteral("Cannot write \"%1\": the file name must end in one of .%2")
                             .arg(path, documentFormats().join(QStringLiteral(", ."))));
    }
    QTextDocument document;
    ReportOutcome outcome = buildReport(plugin, item, document);
    saveDocument(document, path);
    out() << "Wrote " << path << Qt::endl;
    outcome.tell(path);
    return outcome.complete();
}

// How many reports of a project are flushed to disk together.
constexpr int kReportsPerFlush = 1024;

// How many reports may wait for their bytes or for being written, beyond the conversions.
constexpr std::size_t kReportsAhead = 16;

// A report on its way to the disk: its bytes once a worker has made them, and what building
// it told.
struct BatchReport {
    std::shared_future<QByteArray> bytes;
    ReportOutcome outcome;
};

// The report of an item depends on nothing but its stored state, the project information and
// the plug-in's files, which stay as they are for the run: items stored alike get the first
// one's report, and what it told, rather than each building it again.
class ReusedReports {
public:
    std::optional<BatchReport> find(const StoredItem& stored) const {
        auto found = m_reports.constFind(key(stored));
        return found == m_reports.cend() ? std::nullopt : std::optional<BatchReport>(*found);
    }

    void keep(const StoredItem& stored, const BatchReport& report) {
        QByteArray state = key(stored);
        if (m_reports.contains(state)) {
            return;
        }
        // A project of distinct items keeps only its latest few reports in memory.
        if (m_order.size() == kKept) {
            m_reports.remove(m_order.front());
            m_order.pop_front();
        }
        m_order.push_back(state);
        m_reports.insert(state, report);
    }

private:
    static constexpr std::size_t kKept = 64;

    // Everything restoreItem gives the item, numbers by their exact bits.
    static QByteArray key(const StoredItem& stored) {
        QByteArray state;
        QDataStream stream(&state, QIODevice::WriteOnly);
        stream << stored.typeId << stored.modified << stored.deleted << stored.isScheme
               << stored.prjName << static_cast<quint64>(stored.params.size());
        for (const ParamEntry& entry : stored.params) {
            stream << entry.name << entry.kind << entry.integer << entry.number << entry.text;
        }
        return state;
    }

    QHash<QByteArray, BatchReport> m_reports;
    std::deque<QByteArray> m_order; // oldest first
};

ProjectInfo projectInfoFor(const Options& options, const ProjectFile* project) {
    if (!options.info.isEmpty()) {
        return ProjectInfo::fromFile(options.info);
    }
    if (project && project->project) {
        return *project->project;
    }
    return ProjectInfo{};
}

const ItemType& typeOfStored(const Session& session, const StoredItem& stored) {
    if (const ItemType* type = session.config.byId(stored.typeId)) {
        return *type;
    }
    throw Error(QStringLiteral(
                    "The project holds an item of type %1, which tmp/config.ini does not configure")
                    .arg(stored.typeId));
}

int reportFromProject(const Options& options) {
    Session session{options};
    ProjectFile project = ProjectFile::load(options.project);
    if (options.output.isEmpty()) {
        throw UsageError(QStringLiteral("Say where the report goes with -o"));
    }
    Plugin& plugin = session.load();
    plugin.setProjectInfo(projectInfoFor(options, &project));
    const std::vector<const StoredItem*> items = std::as_const(project).items();
    if (!options.all) {
        if (options.item < 1 || options.item > static_cast<int>(items.size())) {
            throw UsageError(
                QStringLiteral("The project has %1 items; choose one with --item 1 to %1")
                    .arg(items.size()));
        }
        const StoredItem& stored = *items[static_cast<size_t>(options.item - 1)];
        typeOfStored(session, stored);
        IKxObj& item = restoreItem(plugin.manager(), stored);
        plugin.throwIfErrors(QStringLiteral("restoring the item"));
        return writeReport(plugin, item, options.output) ? 0 : 1;
    }
    QString format = options.format.isEmpty() ? QStringLiteral("rtf") : options.format.toLower();
    if (!documentFormats().contains(format)) {
        throw UsageError(QStringLiteral("Unknown format \"%1\"; use one of %2")
                             .arg(format, documentFormats().join(QStringLiteral(", "))));
    }
    QDir folder(options.output);
    if (!QDir().mkpath(folder.absolutePath())) {
        throw Error(QStringLiteral("Cannot create the folder %1").arg(options.output));
    }
    int count = static_cast<int>(items.size());
    int width = QString::number(count).size();
    int incomplete = 0;
    // The reports reach the disk a batch at a time: one flush for many files.
    AtomicFileBatch batch;
    auto commit = [&] {
        for (const QString& written : batch.commit()) {
            out() << "Wrote " << written << '\n';
        }
        out().flush();
    };
    // While the plug-in builds the next reports on this thread, workers turn the finished ones
    // into bytes; the files are written in the project's order.
    struct Pending {
        QString path;
        std::shared_future<QByteArray> bytes;
    };
    std::deque<Pending> pending;
    auto writeOldest = [&] {
        Pending oldest = std::move(pending.front());
        pending.pop_front();
        batch.add(oldest.path, oldest.bytes.get());
        if (batch.size() == kReportsPerFlush) {
            commit();
        }
    };
    DocumentConversions conversions(format);
    ReusedReports reused;
    try {
        for (int i = 0; i < count; ++i) {
            const StoredItem& stored = *items[static_cast<size_t>(i)];
            typeOfStored(session, stored);
            QString path = folder.filePath(reportFileName(i + 1, width, stored.caption(), format));
            err() << "[" << (i + 1) << "/" << count << "] " << stored.caption() << Qt::endl;
            std::optional<BatchReport> report = reused.find(stored);
            if (!report) {
                IKxObj& item = restoreItem(plugin.manager(), stored);
                plugin.throwIfErrors(QStringLiteral("restoring item %1").arg(i + 1));
                auto document = std::make_unique<QTextDocument>();
                ReportOutcome outcome = buildReport(plugin, item, *document);
                report = BatchReport{conversions.convert(std::move(document)), outcome};
                reused.keep(stored, *report);
            }
            // An incomplete report does not hold up the others.
            report->outcome.tell(path);
            incomplete += report->outcome.complete() ? 0 : 1;
            pending.push_back({path, report->bytes});
            while (!pending.empty() && (pending.size() > kReportsAhead ||
                                        pending.front().bytes.wait_for(std::chrono::seconds(0)) ==
                                            std::future_status::ready)) {
                writeOldest();
            }
        }
        while (!pending.empty()) {
            writeOldest();
        }
    } catch (...) {
        // The reports made before the failure are kept, as they would be one file at a time.
        try {
            commit();
        } catch (...) {
        }
        throw;
    }
    commit();
    if (incomplete > 0) {
        err() << "tarvik: " << incomplete << " of " << count << " reports are incomplete"
              << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

Options parseOptions(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) {
                throw UsageError(QStringLiteral("%1 needs a value").arg(a));
            }
            return arguments[++i];
        };
        if (a == QLatin1String("--set")) {
            options.settings << value();
        } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            options.output = value();
        } else if (a == QLatin1String("--info")) {
            options.info = value();
        } else if (a == QLatin1String("--project")) {
            options.project = value();
        } else if (a == QLatin1String("--caption")) {
            options.caption = value();
        } else if (a == QLatin1String("--format")) {
            options.format = value();
        } else if (a == QLatin1String("--item")) {
            QString text = value();
            auto number = parseInteger(text);
            if (!number) {
                throw UsageError(QStringLiteral("--item takes a position, not \"%1\"").arg(text));
            }
            options.item = *number;
        } else if (a == QLatin1String("--count")) {
            QString text = value();
            auto number = parseInteger(text);
            if (!number || *number < 1) {
                throw UsageError(
                    QStringLiteral("--count takes a number of items, not \"%1\"").arg(text));
            }
            options.count = *number;
        } else if (a == QLatin1String("--library")) {
            options.library = value();
        } else if (a == QLatin1String("--all")) {
            options.all = true;
        } else if (a == QLatin1String("--force")) {
            options.force = true;
        } else if (a == QLatin1String("--creatable")) {
            options.creatableOnly = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("Unknown option %1\n\n%2").arg(a, usage()));
        } else {
            options.positional << a;
        }
    }
    return options;
}

int runTypes(const Options& options) {
    requireNoMore(options, 0);
    Session session{options};
    Plugin& plugin = session.load();
    for (const ItemType& type : session.config.types()) {
        if (type.id == -1) {
            if (!options.creatableOnly) {
                out() << type.name << "\tnot configured" << Qt::endl;
            }
            continue;
        }
        bool creatable = plugin.manager().CreateItem(type.id) != nullptr;
        plugin.takeErrors();
        if (options.creatableOnly) {
            if (creatable) {
                out() << type.name << Qt::endl;
            }
        } else {
            out() << type.name << "\t" << type.id << "\t"
                  << (creatable ? "creatable" : "not in this build") << Qt::endl;
        }
    }
    return 0;
}

int runParams(const Options& options) {
    Session session{options};
    const ItemType& type = session.config.resolve(requirePositional(options, 0, "the item type"));
    requireNoMore(options, 1);
    IKxObj& item = session.create(type);
    applySettings(item, *session.plugin, options.settings);
    std::vector<ParamEntry> entries = captureParams(item);
    session.plugin->throwIfErrors(QStringLiteral("listing the parameters"));
    for (const ParamEntry& entry : entries) {
        out() << entry.name << "=" << entry.valueText() << Qt::endl;
    }
    return 0;
}

int runReport(const Options& options) {
    if (!options.project.isEmpty()) {
        requireNoMore(options, 0);
        if (!options.settings.isEmpty()) {
            throw UsageError(QStringLiteral("--set does not apply to items of a project"));
        }
        return reportFromProject(options);
    }
    Session session{options};
    const ItemType& type = session.config.resolve(requirePositional(options, 0, "the item type"));
    requireNoMore(options, 1);
    if (options.output.isEmpty()) {
        throw UsageError(QStringLiteral("Say where the report goes with -o FILE"));
    }
    ProjectInfo info = projectInfoFor(options, nullptr);
    Plugin& plugin = session.load();
    plugin.setProjectInfo(info);
    IKxObj& item = session.create(type);
    applySettings(item, plugin, options.settings);
    return writeReport(plugin, item, options.output) ? 0 : 1;
}

// The message of the commands that show a window when none can be reached.
UsageError needsDisplay(const char* command) {
    return UsageError(QStringLiteral("%1 shows a window and needs a display; none can be "
                                     "reached (is DISPLAY or WAYLAND_DISPLAY set?)")
                          .arg(QLatin1String(command)));
}

// Opens the item in its form and returns when the person has closed it; raises a UsageError
// before opening anything when no window can be shown.
void editInForm(Plugin& plugin, IKxObj& item, const char* command) {
    if (plugin.tools().CanShowWindows() == TARVIK_E_NO_DISPLAY) {
        throw needsDisplay(command);
    }
    plugin.manager().EditItem(&item);
    plugin.throwIfErrors(QStringLiteral("editing the item"));
}

// A new item of the command's TYPE with its --set settings, for a window or a document; the
// reports see the --info project information.
IKxObj& newItemToShow(Session& session, const Options& options) {
    const ItemType& type = session.config.resolve(requirePositional(options, 0, "the item type"));
    requireNoMore(options, 1);
    ProjectInfo info = projectInfoFor(options, nullptr);
    Plugin& plugin = session.load();
    plugin.setProjectInfo(info);
    IKxObj& item = session.create(type);
    applySettings(item, plugin, options.settings);
    return item;
}

// The one item an office command works on: a new item of TYPE with its --set settings, or
// item N of the --project file; the report sees the --info project information.
IKxObj& chosenItem(Session& session, const Options& options) {
    if (!options.project.isEmpty()) {
        requireNoMore(options, 0);
        if (!options.settings.isEmpty()) {
            throw UsageError(QStringLiteral("--set does not apply to items of a project"));
        }
        ProjectFile project = ProjectFile::load(options.project);
        const std::vector<const StoredItem*> items = std::as_const(project).items();
        if (options.item < 1 || options.item > static_cast<int>(items.size())) {
            throw UsageError(
                QStringLiteral("The project has %1 items; choose one with --item 1 to %1")
                    .arg(items.size()));
        }
        Plugin& plugin = session.load();
        plugin.setProjectInfo(projectInfoFor(options, &project));
        const StoredItem& stored = *items[static_cast<size_t>(options.item - 1)];
        typeOfStored(session, stored);
        IKxObj& item = restoreItem(plugin.manager(), stored);
        plugin.throwIfErrors(QStringLiteral("restoring the item"));
        return item;
    }
    return newItemToShow(session, options);
}

// The -o file of an office command, which must have one of the extensions.
QString officeOutput(const Options& options, const QStringList& extensions, const char* what) {
    const QString wanted = QStringLiteral(".") + extensions.join(QStringLiteral(", ."));
    if (options.output.isEmpty()) {
        throw UsageError(QStringLiteral("Say where the %1 goes with -o FILE (%2)")
                             .arg(QLatin1String(what), wanted));
    }
    if (!extensions.contains(QFileInfo(options.output).suffix().toLower())) {
        throw UsageError(QStringLiteral("The %1 is written as %2, not as \"%3\"")
                             .arg(QLatin1String(what), wanted, options.output));
    }
    return QFileInfo(options.output).absoluteFilePath();
}

using OfficeWriter = int32_t (ITarvikTools::*)(IKxObj*, const char*);

int writeOfficeDocument(const Options& options, const QStringList& extensions, const char* what,
                        OfficeWriter write) {
    const QString path = officeOutput(options, extensions, what);
    Session session{options};
    IKxObj& item = chosenItem(session, options);
    Plugin& plugin = *session.plugin;
    const int32_t result = (plugin.tools().*write)(&item, path.toUtf8().constData());
    plugin.throwIfErrors(QStringLiteral("writing the %1").arg(QLatin1String(what)));
    if (result != TARVIK_S_OK) {
        throw Error(QStringLiteral("The %1 was not written to %2").arg(QLatin1String(what), path));
    }
    out() << path << Qt::endl;
    return 0;
}

int runPreview(const Options& options) {
    Session session{options};
    IKxObj& item = newItemToShow(session, options);
    Plugin& plugin = *session.plugin;
    const int32_t result = plugin.tools().PreviewReport(&item);
    if (result == TARVIK_E_NO_DISPLAY) {
        throw needsDisplay("preview");
    }
    plugin.throwIfErrors(QStringLiteral("showing the report"));
    if (result != TARVIK_S_OK) {
        throw Error(QStringLiteral("The plug-in could not show the report (status 0x%1)")
                        .arg(static_cast<uint32_t>(result), 8, 16, QLatin1Char('0')));
    }
    return 0;
}

int runEdit(const Options& options) {
    Session session{options};
    IKxObj& item = newItemToShow(session, options);
    // The form keeps nothing but what its "存为默认值" stores: a new item belongs to no project.
    editInForm(*session.plugin, item, "edit");
    return 0;
}

int runDefaults(const Options& options) {
    QString action = requirePositional(options, 0, "show or save");
    Session session{options};
    const ItemType& type = session.config.resolve(requirePositional(options, 1, "the item type"));
    requireNoMore(options, 2);
    if (type.defaultsSection.isEmpty()) {
        throw UsageError(QStringLiteral("A %1 item has no defaults").arg(type.name));
    }
    QString file = session.folder + QStringLiteral("tmp/update.ini");
    if (action == QLatin1String("show")) {
        IniFile ini(file);
        for (const QString& key : ini.keys(type.defaultsSection)) {
            out() << key << "=" << ini.readString(type.defaultsSection, key) << Qt::endl;
        }
        return 0;
    }
    if (action != QLatin1String("save")) {
        throw UsageError(QStringLiteral("defaults takes show or save, not \"%1\"").arg(action));
    }
    IKxObj& item = session.create(type);
    applySettings(item, *session.plugin, options.settings);
    std::vector<ParamEntry> entries = captureParams(item);
    session.plugin->throwIfErrors(QStringLiteral("listing the parameters"));
    // As the items do themselves: every entry after the four base entries.
    IniFile ini(file);
    for (size_t i = 4; i < entries.size(); ++i) {
        ini.writeString(type.defaultsSection, entries[i].name, entries[i].valueText());
    }
    ini.save();
    out() << "Saved the defaults of " << type.name << " in " << file << Qt::endl;
    return 0;
}

// Opens item number `position` (1-based) of the project in its form and, when the edit
// changed it, stores it back. The project is not locked while the person edits, which may
// take minutes; the changed item replaces its old state under the lock afterwards.
int editProjectItem(const QString& path, const QString& position, const Options& options) {
    requireNoMore(options, 3);
    bool isNumber = false;
    const int number = position.toInt(&isNumber);
    ProjectFile project = ProjectFile::load(path);
    const size_t count = project.items().size();
    if (!isNumber || number < 1 || static_cast<size_t>(number) > count) {
        throw UsageError(
            QStringLiteral("%1 has no item %2 (it has %3)").arg(path, position).arg(count));
    }
    const StoredItem before = *project.items()[number - 1];
    Session session{options};
    Plugin& plugin = session.load();
    ProjectInfo info = projectInfoFor(options, &project);
    plugin.setProjectInfo(info);
    IKxObj& item = restoreItem(plugin.manager(), before);
    plugin.throwIfErrors(QStringLiteral("restoring the item"));
    // Only this edit's changes count, not the flag the project kept.
    item.SetModified(false);
    editInForm(plugin, item, "project edit");
    if (!item.GetModified()) {
        out() << "Item " << number << " (" << before.caption() << ") is unchanged" << Qt::endl;
        return 0;
    }
    StoredItem after = storeItem(item);
    after.prjName = before.prjName;
    plugin.throwIfErrors(QStringLiteral("storing the item"));
    ProjectFile::replaceItem(path, static_cast<size_t>(number), before, after);
    out() << "Saved item " << number << " (" << after.caption() << ") in " << path << Qt::endl;
    return 0;
}

// Lists the tree a line a node, a folder's content indented below it: an item as its number
// in tree order (the number the other commands take; "-" in the recycle bin), type, type
// identifier, caption and the count of its parameters, a folder as its name in brackets.
void listNodes(const HostConfig& config, const std::vector<StoredNode>& nodes, int depth,
               int* position) {
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const StoredNode& node : nodes) {
        if (node.isFolder) {
            out() << indent << "[" << node.name << "]\n";
            listNodes(config, node.children, depth + 1, position);
            continue;
        }
        const StoredItem& item = node.item;
        const ItemType* type = config.byId(item.typeId);
        out() << indent << (position ? QString::number(++*position) : QStringLiteral("-")) << "\t"
              << (type ? type->name : QStringLiteral("?")) << "\t" << item.typeId << "\t"
              << item.caption() << "\t" << item.params.size() << " parameters\n";
    }
}

int runProject(const Options& options) {
    QString action = requirePositional(options, 0, "new, add, list or edit");
    QString path = requirePositional(options, 1, "the project file");
    if (action == QLatin1String("new")) {
        requireNoMore(options, 2);
        if (QFileInfo::exists(path) && !options.force) {
            throw Error(QStringLiteral("%1 exists already; add --force to replace it").arg(path));
        }
        ProjectFile project;
        if (!options.info.isEmpty()) {
            project.projectJson =
                readJsonObject(options.info, QStringLiteral("the project information"));
            project.project = ProjectInfo::fromJson(project.projectJson);
        }
        project.save(path);
        out() << "Created " << path << Qt::endl;
        return 0;
    }
    if (action == QLatin1String("list")) {
        requireNoMore(options, 2);
        Session session{options};
        const ProjectFile project = ProjectFile::load(path);
        int position = 0;
        listNodes(session.config, project.nodes, 0, &position);
        if (!project.recycleBin.empty()) {
            out() << "[recycle bin]\n";
            listNodes(session.config, project.recycleBin, 1, nullptr);
        }
        out().flush();
        return 0;
    }
    if (action == QLatin1String("add")) {
        // Every TYPE given, each --count times, in one turn at the project.
        Session session{options};
        requirePositional(options, 2, "the item type");
        QStringList settings = options.settings;
        if (!options.caption.isEmpty()) {
            settings.prepend(QStringLiteral("caption=") + options.caption);
        }
        std::vector<StoredItem> added;
        for (qsizetype t = 2; t < options.positional.size(); ++t) {
            const ItemType& type = session.config.resolve(options.positional[t]);
            for (int i = 0; i < options.count; ++i) {
                IKxObj& item = session.create(type);
                applySettings(item, *session.plugin, settings);
                added.push_back(storeItem(item));
                session.plugin->throwIfErrors(QStringLiteral("storing the item"));
            }
        }
        size_t before = ProjectFile::append(path, added) - added.size();
        for (size_t i = 0; i < added.size(); ++i) {
            out() << "Added item " << before + i + 1 << " (" << added[i].caption() << ") to "
                  << path << '\n';
        }
        out().flush();
        return 0;
    }
    if (action == QLatin1String("edit")) {
        return editProjectItem(path, requirePositional(options, 2, "the item number"), options);
    }
    throw UsageError(
        QStringLiteral("project takes new, add, list or edit, not \"%1\"").arg(action));
}

int runSheet(const Options& options) {
    return writeOfficeDocument(options, {QStringLiteral("xlsx")}, "parameter sheet",
                               &ITarvikTools::WriteParamSheet);
}

int runApproval(const Options& options) {
    return writeOfficeDocument(
        options, {QStringLiteral("rtf"), QStringLiteral("pdf"), QStringLiteral("odt")},
        "approval form", &ITarvikTools::WriteApprovalForm);
}

int runScheme(const Options& options) {
    return writeOfficeDocument(
        options, {QStringLiteral("rtf"), QStringLiteral("pdf"), QStringLiteral("odt")},
        "construction scheme", &ITarvikTools::WriteScheme);
}

int runScreenshots(const Options& options) {
    QString folder =
        QDir(requirePositional(options, 0, "the folder for the pictures")).absolutePath();
    requireNoMore(options, 1);
    Session session{options};
    Plugin& plugin = session.load();
    int32_t written = plugin.tools().RenderScreenshots(folder.toUtf8().constData());
    plugin.throwIfErrors(QStringLiteral("drawing its windows"));
    if (written < 0) {
        throw Error(QStringLiteral("The windows could not be drawn into %1").arg(folder));
    }
    out() << written << " windows drawn into " << folder << Qt::endl;
    return 0;
}

QString usage() {
    return QStringLiteral(
        "Usage: tarvik-cli [--library FILE] COMMAND ...\n"
        "  tarvik-cli types [--creatable]\n"
        "  tarvik-cli params TYPE [--set KEY=VALUE]...\n"
        "  tarvik-cli report TYPE [--set KEY=VALUE]... [--info FILE] -o FILE\n"
        "  tarvik-cli report --project FILE --item N [--info FILE] -o FILE\n"
        "  tarvik-cli report --project FILE --all [--format rtf|pdf|html|odt|txt] -o DIR\n"
        "  tarvik-cli preview TYPE [--set KEY=VALUE]... [--info FILE]   (needs a display)\n"
        "  tarvik-cli defaults show TYPE\n"
        "  tarvik-cli defaults save TYPE [--set KEY=VALUE]...\n"
        "  tarvik-cli project new FILE [--info FILE] [--force]\n"
        "  tarvik-cli project add FILE TYPE [TYPE]... [--count N] [--caption TEXT] [--set "
        "KEY=VALUE]...\n"
        "  tarvik-cli project list FILE\n"
        "  tarvik-cli project edit FILE N [--info FILE]   (needs a display)\n"
        "  tarvik-cli edit TYPE [--set KEY=VALUE]... [--info FILE]   (needs a display)\n"
        "  tarvik-cli sheet TYPE [--set KEY=VALUE]... -o FILE.xlsx\n"
        "  tarvik-cli sheet --project FILE --item N -o FILE.xlsx\n"
        "  tarvik-cli approval TYPE [--set KEY=VALUE]... [--info FILE] -o FILE.rtf|.pdf|.odt\n"
        "  tarvik-cli approval --project FILE --item N [--info FILE] -o FILE.rtf|.pdf|.odt\n"
        "  tarvik-cli scheme TYPE [--set KEY=VALUE]... [--info FILE] -o FILE.rtf|.pdf|.odt\n"
        "  tarvik-cli scheme --project FILE --item N [--info FILE] -o FILE.rtf|.pdf|.odt\n"
        "  tarvik-cli screenshots DIR\n"
        "  tarvik-cli --version\n"
        "TYPE is a configured type name (for example 钢筋支架) or its identifier; reports are\n"
        "written as .rtf, .pdf, .html, .odt or .txt after the output file's extension;\n"
        "sheet writes the item's parameter sheet and approval its approval form;\n"
        "screenshots draws every window of the plug-in into DIR/<window>.png without a display;\n"
        "--library loads the plug-in from FILE (a name alone: beside tarvik-cli, or in the\n"
        "installed plug-in folder) instead of libtarvik.so there; a file named\n"
        "libtarvikearly*.so is the earlier build, whose errors are read from\n"
        "tmp/tarvik-error.log; project list shows folders as [name] with their content\n"
        "indented, and the numbers other commands take.\n"
        "An installed copy keeps each user's configuration, defaults and reports in\n"
        "$XDG_DATA_HOME/tarvik/ (by default ~/.local/share/tarvik/).");
}

} // namespace tarvik::cli
