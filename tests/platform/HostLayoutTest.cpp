#include "platform/HostLayout.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace tarvik;
using tarvik::test::readFile;

namespace {

// The installation's folders below a prefix, as this build was configured.
const QString kLib = QStringLiteral(TARVIK_INSTALL_LIBDIR "/");
const QString kData = QStringLiteral(TARVIK_INSTALL_DATADIR "/");
const QString kBin = QStringLiteral(TARVIK_INSTALL_BINDIR "/");

// Writes a file, making its folder first.
void writeFile(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    tarvik::test::writeFile(file, bytes);
}

// Sets an environment variable for a scope, or unsets it with no value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnv() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class HostLayoutTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const {
        return m_root.path() + QLatin1Char('/') + relative;
    }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    QTemporaryDir m_root;
};

} // namespace

TEST(HostLayout, ChoosesWhereToWriteAndWhereToRead) {
    struct Case {
        const char* what;
        bool writable;
        const char* installedData;
        const char* host;
        const char* data;
    };
    const Case cases[] = {
        // The build tree and any copied folder: one folder, as always.
        {"single writable folder", true, "", "/prog/", "/prog/"},
        // A copy on a read-only share still reads its own files but writes for each user.
        {"single read-only folder", false, "", "/home/u/.local/share/tarvik/", "/prog/"},
        // An installed copy writes for each user even where its folders are writable (a
        // staging root, a prefix in the user's home).
        {"installed, writable", true, "/usr/share/tarvik/", "/home/u/.local/share/tarvik/",
         "/usr/share/tarvik/"},
        {"installed, read-only", false, "/usr/share/tarvik/", "/home/u/.local/share/tarvik/",
         "/usr/share/tarvik/"},
    };
    for (const Case& c : cases) {
        HostLayoutFacts facts{QStringLiteral("/prog/"), c.writable,
                              QString::fromUtf8(c.installedData),
                              QStringLiteral("/home/u/.local/share/tarvik/")};
        HostLayout layout = chooseHostLayout(facts);
        EXPECT_EQ(layout.host.toStdString(), c.host) << c.what;
        EXPECT_EQ(layout.data.toStdString(), c.data) << c.what;
        EXPECT_EQ(layout.perUser(), layout.host != layout.data) << c.what;
    }
}

TEST_F(HostLayoutTest, FindsTheInstalledDataOnlyWhereAnInstallationPutsIt) {
    makeFolder(QStringLiteral("usr/") + kLib + QStringLiteral("tarvik"));
    makeFolder(QStringLiteral("usr/") + kData + QStringLiteral("tarvik"));
    makeFolder(QStringLiteral("usr/") + kLib + QStringLiteral("tarvik-early"));
    makeFolder(QStringLiteral("build/host"));
    makeFolder(QStringLiteral("build/share/host"));
    const QString installed = path(QStringLiteral("usr/") + kData + QStringLiteral("tarvik/"));
    struct Case {
        QString library;
        QString package;
        QString expected;
    };
    const Case cases[] = {
        {path(QStringLiteral("usr/") + kLib + QStringLiteral("tarvik")), QStringLiteral("tarvik"),
         installed},
        {path(QStringLiteral("usr/") + kLib + QStringLiteral("tarvik/")), QStringLiteral("tarvik"),
         installed},
        // The library folder of another package, or a package without its data folder.
        {path(QStringLiteral("usr/") + kLib + QStringLiteral("tarvik")),
         QStringLiteral("tarvik-early"),
         {}},
        {path(QStringLiteral("usr/") + kLib + QStringLiteral("tarvik-early")),
         QStringLiteral("tarvik-early"),
         {}},
        // The build tree's host folder is no installation.
        {path(QStringLiteral("build/host")), QStringLiteral("tarvik"), {}},
        {path(QStringLiteral("build/host")), QStringLiteral("host"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(installedDataFolder(c.library, c.package), c.expected) << c.library.toStdString();
    }
}

TEST_F(HostLayoutTest, FindsThePluginBesideTheProgramOrWhereTheInstallationPutsIt) {
    makeFolder(QStringLiteral("build/host"));
    writeFile(path(QStringLiteral("build/host/libtarvik.so")), "");
    makeFolder(QStringLiteral("usr/") + kBin);
    makeFolder(QStringLiteral("elsewhere"));
    struct Case {
        QString program;
        QString expected;
    };
    const Case cases[] = {
        {path(QStringLiteral("build/host")), path(QStringLiteral("build/host/"))},
        {path(QStringLiteral("usr/") + kBin),
         path(QStringLiteral("usr/") + kLib + QStringLiteral("tarvik/"))},
        // A program neither beside its plug-in nor installed looks beside itself, so that the
        // load error names that place.
        {path(QStringLiteral("elsewhere")), path(QStringLiteral("elsewhere/"))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pluginFolder(c.program, QStringLiteral("libtarvik.so"), QStringLiteral("tarvik")),
                  c.expected)
            << c.program.toStdString();
    }
}

TEST(HostLayout, TheUsersFolderFollowsTheBaseDirectoryRules) {
    ScopedEnv home("HOME", QByteArray("/home/u"));
    {
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(userDataFolder(QStringLiteral("tarvik")),
                  QStringLiteral("/home/u/.local/share/tarvik/"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", QByteArray("/data/u"));
        EXPECT_EQ(userDataFolder(QStringLiteral("tarvik-early")),
                  QStringLiteral("/data/u/tarvik-early/"));
    }
    {
        // A relative one is ignored, not taken relative to wherever the program started.
        ScopedEnv xdg("XDG_DATA_HOME", QByteArray("data"));
        EXPECT_EQ(userDataFolder(QStringLiteral("tarvik")),
                  QStringLiteral("/home/u/.local/share/tarvik/"));
    }
}

TEST_F(HostLayoutTest, SeedsTheUsersFolderOnceAndNeverReplacesTheirFiles) {
    const QString data = path(QStringLiteral("share/tarvik/"));
    const QString host = path(QStringLiteral("home/.local/share/tarvik/"));
    writeFile(data + QStringLiteral("tmp/config.ini"), "[tarvik]\n");
    writeFile(data + QStringLiteral("tmp/update.ini"), "[SteelJoin]\nN=100\n");
    writeFile(data + QStringLiteral("para.ini"), "[Mainskin]\n");
    writeFile(data + QStringLiteral("报审表.doc"), "template");
    // No host icon was installed: none is seeded.

    prepareHostFolder(HostLayout{host, data});
    // The user's reports and defaults are theirs alone, and so is each folder made for them.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    for (const QString& folder : {host, path(QStringLiteral("home/.local"))}) {
        EXPECT_EQ(QFileInfo(folder).permissions() & ~userBits, ownerOnly) << folder.toStdString();
    }
    EXPECT_EQ(readFile(host + QStringLiteral("tmp/config.ini")), "[tarvik]\n");
    EXPECT_EQ(readFile(host + QStringLiteral("tmp/update.ini")), "[SteelJoin]\nN=100\n");
    EXPECT_EQ(readFile(host + QStringLiteral("para.ini")), "[Mainskin]\n");
    EXPECT_FALSE(QFileInfo::exists(host + QStringLiteral("tmp/main.ico")));
    // Templates stay where they were installed; they are read there.
    EXPECT_FALSE(QFileInfo::exists(host + QStringLiteral("报审表.doc")));

    // The user's saved defaults survive the next start, and a removed file comes back.
    writeFile(host + QStringLiteral("tmp/update.ini"), "[SteelJoin]\nN=250\n");
    QFile::remove(host + QStringLiteral("para.ini"));
    prepareHostFolder(HostLayout{host, data});
    EXPECT_EQ(readFile(host + QStringLiteral("tmp/update.ini")), "[SteelJoin]\nN=250\n");
    EXPECT_EQ(readFile(host + QStringLiteral("para.ini")), "[Mainskin]\n");
}

TEST_F(HostLayoutTest, ASingleFolderIsLeftAsItIsAndAFolderThatCannotBeMadeIsNamed) {
    const QString single = path(QStringLiteral("host/"));
    writeFile(single + QStringLiteral("tmp/config.ini"), "[tarvik]\n");
    prepareHostFolder(HostLayout{single, single});
    EXPECT_EQ(QDir(single).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("tmp")});

    // A file where the user's folder should be.
    writeFile(path(QStringLiteral("blocked")), "");
    const QString host = path(QStringLiteral("blocked/tarvik/"));
    EXPECT_EQ(tarvik::test::errorOf([&] {
                  prepareHostFolder(HostLayout{host, single});
              }),
              QStringLiteral("The folder %1 for your own files cannot be created").arg(host));
}
