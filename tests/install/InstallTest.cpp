// The installed program as users meet it: an installation into a staging root (cmake --install
// with DESTDIR), run by two users with fresh homes, and the Debian package made from it.
#include "PdfTools.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kBuild = QStringLiteral(TARVIK_BUILD_DIR);
const QString kLib = QStringLiteral("usr/" TARVIK_INSTALL_LIBDIR "/tarvik/");
const QString kBin = QStringLiteral("usr/" TARVIK_INSTALL_BINDIR "/");
const QString kData = QStringLiteral("usr/" TARVIK_INSTALL_DATADIR "/tarvik/");
const QString kDoc = QStringLiteral("usr/" TARVIK_INSTALL_DATAROOTDIR "/doc/tarvik/");
const QString kEarlyLib = QStringLiteral("usr/" TARVIK_INSTALL_LIBDIR "/tarvik-early/");
const QString kEarlyData = QStringLiteral("usr/" TARVIK_INSTALL_DATADIR "/tarvik-early/");
const QString kDesktopEntry =
    QStringLiteral("usr/" TARVIK_INSTALL_DATADIR "/applications/tarvik-desk.desktop");
const QString kDeskIcon =
    QStringLiteral("usr/" TARVIK_INSTALL_DATADIR "/icons/hicolor/%1x%1/apps/tarvik-desk.png")
        .arg(TARVIK_DESK_ICON_SIZE);
const QString kVersion = QStringLiteral(TARVIK_VERSION);

struct Result {
    int status = -1;
    QString out;
    QString err;
};

Result run(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           const QString& folder = QString()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
    }
    return Result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                  QString::fromUtf8(process.readAllStandardOutput()),
                  QString::fromUtf8(process.readAllStandardError())};
}

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromUtf8(name));
}

// Every file and folder below `root` with its permissions and, for a file, its bytes' hash.
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray state = QByteArray::number(int(info.permissions()), 16);
        if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            state +=
                ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        files.insert(QDir(root).relativeFilePath(path), state);
    }
    return files;
}

// What an installation holds below its root, wherever it was made from.
const QStringList kInstalledFiles = {
    kBin + QStringLiteral("tarvik-cli"),
    kBin + QStringLiteral("tarvik-desk"),
    kDesktopEntry,
    kDeskIcon,
    kLib + QStringLiteral("libtarvik.so"),
    kLib + QStringLiteral("db.mdb"),
    kData + QStringLiteral("tmp/config.ini"),
    kData + QStringLiteral("tmp/update.ini"),
    kData + QStringLiteral("para.ini"),
    kData + QStringLiteral("报审表.doc"),
    kData + QStringLiteral("tarvik/Bmp/1.1.01.jpg"),
    kData + QStringLiteral("tarvik/Bmp/Lattice/三肢柱.JPG"),
    kData + QStringLiteral("我的方案/钢筋支架/默认方案样式.dat"),
    kData + QStringLiteral("我的方案/方案封面/施工方案封面.doc"),
    kEarlyLib + QStringLiteral("libtarvikearly.so"),
    kEarlyLib + QStringLiteral("db.mdb"),
    kEarlyData + QStringLiteral("tmp/config.ini"),
    kEarlyData + QStringLiteral("tmp/update.ini"),
    kEarlyData + QStringLiteral("para.ini"),
    kEarlyData + QStringLiteral("tarvik/Bmp/1.1.01.jpg"),
    kEarlyData + QStringLiteral("tarvik/Bmp/SteelJoin/1_2_1_1.JPG"),
    kDoc + QStringLiteral("CHANGELOG.md"),
    kDoc + QStringLiteral("README.md"),
};

// One installation for all the tests of a run: installing takes a while.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = new QTemporaryDir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), s_root->path());
        s_install = run(tool("cmake"),
                        {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"),
                         QStringLiteral("/usr")},
                        environment);
        s_installed = new QMap<QString, QByteArray>(snapshot(s_root->path()));
    }
    static void TearDownTestSuite() {
        delete s_installed;
        delete s_root;
    }
    void SetUp() override { ASSERT_EQ(s_install.status, 0) << s_install.err.toStdString(); }

    static QString root(const QString& relative) {
        return s_root->path() + QLatin1Char('/') + relative;
    }

    // The environment of a user with the given home and nothing else set about where their
    // files go.
    static QProcessEnvironment userEnvironment(const QString& home) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        return environment;
    }

    // Runs the installed host program as such a user, in their home.
    static Result asUser(const QTemporaryDir& home, const QStringList& arguments) {
        return run(root(kBin + QStringLiteral("tarvik-cli")), arguments,
                   userEnvironment(home.path()), home.path());
    }

    static inline QTemporaryDir* s_root = nullptr;
    static inline Result s_install;
    static inline QMap<QString, QByteArray>* s_installed = nullptr;
};

} // namespace

TEST_F(Installed, LaysTheFilesOutInTheLinuxConventions) {
    for (const QString& file : kInstalledFiles) {
        EXPECT_TRUE(QFileInfo(root(file)).isFile()) << file.toStdString();
    }
    EXPECT_TRUE(QFileInfo(root(kBin + QStringLiteral("tarvik-cli"))).isExecutable());
    EXPECT_TRUE(QFileInfo(root(kBin + QStringLiteral("tarvik-desk"))).isExecutable());
    // Only the host programs go on the path, not the build's generators; each plug-in lies in
    // its own package's folder, not among the libraries programs link, and the earlier build
    // has no database, pictures or configuration of the main build's.
    EXPECT_EQ(QDir(root(kBin)).entryList(QDir::Files),
              (QStringList{QStringLiteral("tarvik-cli"), QStringLiteral("tarvik-desk")}));
    for (const char* library : {"libtarvik.so", "libtarvikearly.so"}) {
        EXPECT_FALSE(QFileInfo::exists(root(kLib + QStringLiteral("../") + library))) << library;
    }
    EXPECT_FALSE(QFileInfo::exists(root(kLib + QStringLiteral("libtarvikearly.so"))));
    EXPECT_EQ(QDir(root(kEarlyLib)).entryList(QDir::Files),
              (QStringList{QStringLiteral("db.mdb"), QStringLiteral("libtarvikearly.so")}));
    EXPECT_TRUE(tarvik::test::readFile(root(kEarlyData + QStringLiteral("tmp/config.ini")))
                    .contains("RecycleBinTypeId=3"));
    EXPECT_FALSE(QFileInfo::exists(root(kEarlyData + QStringLiteral("tarvik/Bmp/Lattice"))));
    // Nothing a run writes was installed with it.
    for (const QString& file : s_installed->keys()) {
        EXPECT_FALSE(file.contains(QStringLiteral("tarvik-error.log")) ||
                     file.contains(QStringLiteral("我的计算书")) ||
                     file.endsWith(QStringLiteral("/Tmp")))
            << file.toStdString();
    }
}

// The desktop's menu lists the installed program: the entry starts it from the path and shows
// the icon the theme holds, whatever the prefix, and names nothing of the build tree.
TEST_F(Installed, TheDesktopEntryStartsTheInstalledProgramWithItsIcon) {
    const QString entry = QString::fromUtf8(tarvik::test::readFile(root(kDesktopEntry)));
    const QStringList lines = entry.split(QLatin1Char('\n'));
    // One main category, so that the menu lists it once, under the engineering programs.
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=tarvik-desk %f",
                             "Icon=tarvik-desk", "Categories=Science;Engineering;"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << " in\n"
                                                             << entry.toStdString();
    }
    EXPECT_FALSE(entry.contains(kBuild)) << entry.toStdString();

    const QImage icon(root(kDeskIcon));
    EXPECT_EQ(icon.size(), QSize(TARVIK_DESK_ICON_SIZE, TARVIK_DESK_ICON_SIZE));

    const QString validate = tool("desktop-file-validate");
    if (validate.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is missing; run scripts/install-deps";
    }
    const Result r = run(validate, {root(kDesktopEntry)});
    // Its hints too: each is a way a menu shows the entry other than meant.
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).isEmpty()) << r.out.toStdString() << r.err.toStdString();
}

TEST_F(Installed, EachUserWritesInTheirOwnFolderAndTheInstalledTreeStaysAsItWas) {
    QTemporaryDir first;
    QTemporaryDir second;
    const QString ownFolder = first.path() + QStringLiteral("/.local/share/tarvik/");

    Result r = asUser(first, {QStringLiteral("--version")});
    EXPECT_EQ(r.out, QStringLiteral("tarvik-cli %1\n").arg(kVersion)) << r.err.toStdString();

    r = asUser(first, {QStringLiteral("types")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("钢筋支架\t101\t"))) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(ownFolder + QStringLiteral("tmp/config.ini")).isFile());

    // Reports, forms and the scheme read the pictures, templates and archive where they were
    // installed.
    r = asUser(first,
               {QStringLiteral("report"), QStringLiteral("钢筋支架"), QStringLiteral("--info"),
                QStringLiteral(TARVIK_SAMPLE_INFO), QStringLiteral("-o"), QStringLiteral("r.pdf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(tarvik::test::pdfInfo(first.filePath(QStringLiteral("r.pdf")))
                  .value(QStringLiteral("Producer")),
              QStringLiteral("Tarvik ") + kVersion);
    r = asUser(first, {QStringLiteral("report"), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
                       QStringLiteral("r.rtf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(tarvik::test::readFile(first.filePath(QStringLiteral("r.rtf"))).contains("\\pict"));
    for (const char* command : {"approval", "scheme"}) {
        r = asUser(first,
                   {QString::fromUtf8(command), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
                    QStringLiteral("%1.rtf").arg(QString::fromUtf8(command))});
        EXPECT_EQ(r.status, 0) << command << ": " << r.err.toStdString();
    }

    r = asUser(first,
               {QStringLiteral("defaults"), QStringLiteral("save"), QStringLiteral("钢结构连接"),
                QStringLiteral("--set"), QStringLiteral("N=250")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(ownFolder + QStringLiteral("tmp/update.ini")))
        << r.out.toStdString();
    r = asUser(first,
               {QStringLiteral("defaults"), QStringLiteral("show"), QStringLiteral("钢结构连接")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nN=250\n"))) << r.out.toStdString();

    // The second user starts from the shipped defaults, not from the first user's.
    r = asUser(second,
               {QStringLiteral("defaults"), QStringLiteral("show"), QStringLiteral("钢结构连接")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nN=280\n"))) << r.out.toStdString();

    // The desktop host on the path loads the installed plug-in and keeps its log and recent
    // projects in the user's own folder.
    const QString project = second.filePath(QStringLiteral("site.tarvik.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_SAMPLE_PROJECT), project));
    r = run(root(kBin + QStringLiteral("tarvik-desk")),
            {project, QStringLiteral("--reports"), second.filePath(QStringLiteral("reports"))},
            userEnvironment(second.path()), second.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(second.filePath(QStringLiteral("reports"))).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(
        QFileInfo(second.path() + QStringLiteral("/.local/share/tarvik/tmp/tarvik-desk.log"))
            .isFile());

    // The earlier build, named by its file alone, is found in its own package and works in a
    // folder of the user's own: its identifiers (no lattice column), its defaults and its log
    // apart from the main build's, and the main build's saved defaults do not reach it.
    const QString earlyFolder = second.path() + QStringLiteral("/.local/share/tarvik-early/");
    const QStringList early = {QStringLiteral("--library"), QStringLiteral("libtarvikearly.so")};
    r = asUser(second, early + QStringList{QStringLiteral("types")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("钢筋支架\t101\t"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("格构柱计算\tnot configured")))
        << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(earlyFolder + QStringLiteral("tmp/config.ini")).isFile());
    r = asUser(second, early + QStringList{QStringLiteral("report"), QStringLiteral("钢筋支架"),
                                           QStringLiteral("-o"), QStringLiteral("early.pdf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_GT(QFileInfo(second.filePath(QStringLiteral("early.pdf"))).size(), 0);
    // It finds its pictures where they were installed.
    r = asUser(second, early + QStringList{QStringLiteral("report"), QStringLiteral("钢筋支架"),
                                           QStringLiteral("-o"), QStringLiteral("early.rtf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(
        tarvik::test::readFile(second.filePath(QStringLiteral("early.rtf"))).contains("\\pict"));
    r = asUser(first, early + QStringList{QStringLiteral("defaults"), QStringLiteral("show"),
                                          QStringLiteral("钢结构连接")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nN=280\n"))) << r.out.toStdString();

    EXPECT_EQ(snapshot(s_root->path()), *s_installed);
}

// A user whose own folder cannot be made learns which folder it is, and the program ends as
// failed rather than aborting: here the home is a file, which even the superuser cannot make a
// folder below.
TEST_F(Installed, AProgramWhoseUserFolderCannotBeMadeSaysSoAndEnds) {
    QTemporaryDir work;
    const QString home = work.filePath(QStringLiteral("home"));
    tarvik::test::writeFile(home, "");
    const struct {
        const char* program;
        QStringList arguments;
    } kRuns[] = {
        {"tarvik-cli", {QStringLiteral("types")}},
        {"tarvik-desk", {QStringLiteral("--screenshots"), work.filePath(QStringLiteral("shots"))}},
    };
    for (const auto& each : kRuns) {
        const Result r = run(root(kBin + QString::fromUtf8(each.program)), each.arguments,
                             userEnvironment(home), work.path());
        EXPECT_EQ(r.status, 1) << each.program << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(
            QStringLiteral(
                "The folder %1/.local/share/tarvik/ for your own files cannot be created")
                .arg(home)))
            << each.program << ": " << r.err.toStdString();
    }
}

// The package made from the same installation, read as dpkg reads it and, where dpkg may
// install into a root of its own here, installed and removed again.
TEST(Package, DeclaresItsDependenciesHoldsTheLayoutAndInstallsCleanly) {
    for (const char* needed : {"cpack", "dpkg-deb", "dpkg", "dpkg-shlibdeps"}) {
        ASSERT_FALSE(tool(needed).isEmpty()) << needed << " is missing; run scripts/install-deps";
    }
    QTemporaryDir work;
    Result r =
        run(tool("cpack"),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), work.path()});
    ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList packages =
        QDir(work.path()).entryList({QStringLiteral("tarvik_*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << packages.join(' ').toStdString();
    const QString deb = work.filePath(packages.first());
    EXPECT_TRUE(packages.first().startsWith(QStringLiteral("tarvik_%1_").arg(kVersion)));

    r = run(tool("dpkg-deb"), {QStringLiteral("--info"), deb});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(" Package: tarvik\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(" Version: %1\n").arg(kVersion)))
        << r.out.toStdString();
    // The dependencies come from the libraries the programs and the plug-in link.
    const QString depends = r.out.section(QStringLiteral(" Depends: "), 1).section('\n', 0, 0);
    for (const char* library :
         {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
          "libqt6printsupport6", "libsqlite3-0", "libzip4", "libxlsxwriter"}) {
        EXPECT_TRUE(depends.contains(QString::fromUtf8(library)))
            << library << " in " << depends.toStdString();
    }

    // Names as written, not escaped for a locale that cannot show them.
    QProcessEnvironment utf8 = QProcessEnvironment::systemEnvironment();
    utf8.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    r = run(tool("dpkg-deb"), {QStringLiteral("--contents"), deb}, utf8);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    for (const QString& file : kInstalledFiles) {
        EXPECT_TRUE(r.out.contains(QStringLiteral(" ./") + file + QLatin1Char('\n')))
            << file.toStdString();
    }
    EXPECT_TRUE(r.out.contains(QStringLiteral("root/root"))) << "files belong to root";

    // dpkg keeps its database below the root it is given; a fresh one knows no other package,
    // so the dependencies are taken as met. The package's scripts run outside that root, so the
    // library cache they refresh is a stand-in's, not this machine's.
    QTemporaryDir system;
    for (const char* folder : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "stand-ins"}) {
        QDir().mkpath(system.filePath(QString::fromUtf8(folder)));
    }
    tarvik::test::writeFile(system.filePath(QStringLiteral("var/lib/dpkg/status")), "");
    const QString ldconfig = system.filePath(QStringLiteral("stand-ins/ldconfig"));
    tarvik::test::writeFile(ldconfig, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(ldconfig, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment dpkgEnvironment = QProcessEnvironment::systemEnvironment();
    dpkgEnvironment.insert(QStringLiteral("PATH"),
                           system.filePath(QStringLiteral("stand-ins")) + QLatin1Char(':') +
                               dpkgEnvironment.value(QStringLiteral("PATH")));
    const QStringList dpkg = {QStringLiteral("--root=") + system.path(),
                              QStringLiteral("--force-not-root"), QStringLiteral("--force-depends"),
                              QStringLiteral("--force-script-chrootless")};
    r = run(tool("dpkg"), dpkg + QStringList{QStringLiteral("--install"), deb}, dpkgEnvironment);
    if (r.status != 0) {
        GTEST_SKIP() << "dpkg cannot install into a root of its own here: " << r.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo(system.filePath(kLib + QStringLiteral("libtarvik.so"))).isFile());
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    r = run(system.filePath(kBin + QStringLiteral("tarvik-cli")), {QStringLiteral("types")},
            environment, home.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();

    r = run(tool("dpkg"), dpkg + QStringList{QStringLiteral("--purge"), QStringLiteral("tarvik")},
            dpkgEnvironment);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList left;
    QDirIterator it(system.filePath(QStringLiteral("usr")), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        left << it.next();
    }
    EXPECT_TRUE(left.isEmpty()) << left.join('\n').toStdString();
}
