#include "platform/TemplateArchive.h"

#include "platform/Codepage.h"
#include "platform/Error.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>

using namespace tarvik;
using tarvik::test::readFile;
using tarvik::test::writeFile;

namespace {

const QString kPassword = QStringLiteral("kR7!vN2#qT9@xL4$mZ8%wB");

QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& byte : bytes) {
        byte = static_cast<char>(random.bounded(256));
    }
    return bytes;
}

// Every file below the folder, by its path relative to the folder; folders end in "/".
std::map<QString, QByteArray> tree(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
            files[relative + u'/'] = {};
        } else {
            files[relative] = readFile(path);
        }
    }
    return files;
}

class TemplateArchiveTest : public tarvik::test::TemporaryFolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(target()));
        writeFile(target() + QStringLiteral("/a.txt"), "old text");
    }
    QString target() const { return path("target"); }
    QString archive(const std::vector<ArchiveEntry>& entries, const QString& password = kPassword) {
        QString file = path("archive.dat");
        writeArchive(file, entries, password);
        return file;
    }
    // Expects the extraction to fail with exactly the message and to leave every file below the
    // test's folder as it was.
    void expectRefused(const QString& file, const QString& message,
                       const ArchiveLimits& limits = {}) {
        const auto before = tree(m_dir.path());
        try {
            extractArchive(file, kPassword, target(), limits);
            ADD_FAILURE() << "extracted " << file.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(tree(m_dir.path()), before);
    }
};

TEST_F(TemplateArchiveTest, ExtractsEveryFileByteForByte) {
    const std::vector<ArchiveEntry> entries = {
        {QStringLiteral("1.rtf"), QByteArray("{\\rtf1 \\'b9\\'a4}\0\xFF", 17)},
        {QStringLiteral("Scheme.ini"), toCp936(QStringLiteral("[1]\r\n工程名称=\r\n"))},
        {QStringLiteral("empty.txt"), {}},
        {QStringLiteral("章节/"), {}},
        {QStringLiteral("章节/noise.bin"), noise(200'000, 7)},
        {QStringLiteral("zeros\\packed.bin"), QByteArray(300'000, '\0')},
    };
    QString file = archive(entries);
    writeFile(target() + QStringLiteral("/1.rtf"), "old chapter");
    writeFile(target() + QStringLiteral("/keep.txt"), "not in the archive");

    extractArchive(file, kPassword, target());

    std::map<QString, QByteArray> expected = {
        {QStringLiteral("1.rtf"), entries[0].data},
        {QStringLiteral("Scheme.ini"), entries[1].data},
        {QStringLiteral("empty.txt"), {}},
        {QStringLiteral("章节/"), {}},
        {QStringLiteral("章节/noise.bin"), entries[4].data},
        {QStringLiteral("zeros/"), {}},
        {QStringLiteral("zeros/packed.bin"), entries[5].data},
        {QStringLiteral("a.txt"), "old text"},
        {QStringLiteral("keep.txt"), "not in the archive"},
    };
    EXPECT_EQ(tree(target()), expected);
    // The files themselves are not stored in the open.
    EXPECT_FALSE(readFile(file).contains("Scheme.ini\r\n") ||
                 readFile(file).contains(toCp936(QStringLiteral("工程名称"))));
}

TEST_F(TemplateArchiveTest, RefusesHostileArchivesWritingNothing) {
    const QByteArray text("text");
    struct Case {
        const char* what;
        std::vector<ArchiveEntry> entries; // each starts with a harmless "a.txt"
        const char* entry;                 // the entry named in the message
        QString why;
        ArchiveLimits limits;
    };
    ArchiveLimits small;
    small.maxEntryBytes = 1024;
    small.maxTotalBytes = 2000;
    const std::vector<Case> cases = {
        {"parent folder",
         {{"../x", text}},
         "../x",
         QStringLiteral("its path leads out of the target folder"),
         {}},
        {"absolute path", {{"/abs", text}}, "/abs", QStringLiteral("its path is absolute"), {}},
        {"drive letter", {{"C:/x", text}}, "C:/x", QStringLiteral("its path is absolute"), {}},
        {"climbs out of a folder",
         {{"a/../../x", text}},
         "a/../../x",
         QStringLiteral("its path leads out of the target folder"),
         {}},
        {"Windows separators",
         {{"a\\..\\..\\x", text}},
         "a\\..\\..\\x",
         QStringLiteral("its path leads out of the target folder"),
         {}},
        {"one name twice",
         {{"dir/x", text}, {"dir\\x", text}},
         "dir/x",
         QStringLiteral("the archive holds it twice"),
         {}},
        {"file under a file",
         {{"a.txt/x", text}},
         "a.txt/x",
         QStringLiteral("a folder of its path is a file of the archive"),
         {}},
        // Zeros pack into a few bytes: the size unpacked is what counts.
        {"oversized entry",
         {{"big.bin", QByteArray(4096, '\0')}},
         "big.bin",
         QStringLiteral("it holds 4096 bytes, more than the limit of 1024"),
         small},
        {"oversized total",
         {{"b1", QByteArray(900, 'b')}, {"b2", QByteArray(900, 'b')}, {"b3", QByteArray(900, 'b')}},
         "b3",
         QStringLiteral("the entries hold more than the limit of 2000 bytes"),
         small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ArchiveEntry> entries = {{QStringLiteral("a.txt"), "new text"}};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        QString file = archive(entries);
        expectRefused(file,
                      QStringLiteral("Cannot extract \"%1\" from the archive %2: %3")
                          .arg(QString::fromUtf8(c.entry), file, c.why),
                      c.limits);
    }
}

TEST_F(TemplateArchiveTest, RefusesAWrongPasswordAndDamagedFiles) {
    // Incompressible, so that the damage falls into the entry's data.
    const std::vector<ArchiveEntry> entries = {{QStringLiteral("a.txt"), noise(4000, 3)},
                                               {QStringLiteral("b.txt"), noise(4000, 4)}};
    const QByteArray good = packArchive(entries, kPassword);
    const QString file = path("damaged.dat");

    writeArchive(file, entries, QStringLiteral("another password of 22"));
    expectRefused(file, QStringLiteral("Cannot extract \"a.txt\" from the archive %1: the "
                                       "password is wrong")
                            .arg(file));

    QByteArray flipped = good;
    flipped[1500] = static_cast<char>(flipped[1500] ^ 0x55);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* start; // the message's start; libzip words the rest
    };
    const std::vector<Case> cases = {
        {"cut in half", good.left(good.size() / 2), "The archive %1 is damaged or not an archive"},
        {"end cut off", good.left(good.size() - 10), "The archive %1 is damaged or not an archive"},
        {"empty file", {}, "The archive %1 is empty"},
        {"not an archive", "{\\rtf1 text}", "The archive %1 is damaged or not an archive"},
        {"damaged data", flipped, "Cannot extract \"a.txt\" from the archive %1: it is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.bytes);
        const auto before = tree(m_dir.path());
        try {
            extractArchive(file, kPassword, target());
            ADD_FAILURE() << "extracted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.start).arg(file)))
                << e.message().toStdString();
        }
        EXPECT_EQ(tree(m_dir.path()), before);
    }

    QFile::remove(file);
    try {
        extractArchive(file, kPassword, target());
        ADD_FAILURE() << "extracted a missing archive";
    } catch (const Error& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("The archive %1 cannot be read: No such file or directory").arg(file));
    }
}

// What is already in the target folder may not lead the writing elsewhere or stop it half-way.
TEST_F(TemplateArchiveTest, RefusesWhatTheTargetFolderHoldsInTheWay) {
    const QString outside = path("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(outside + QStringLiteral("/victim.txt"), "outside");
    ASSERT_TRUE(QFile::link(outside, target() + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/victim.txt"),
                            target() + QStringLiteral("/victim.txt")));
    ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/1.rtf")));
    const QString outsideWhy = QStringLiteral("it would land outside the folder %1").arg(target());
    struct Case {
        const char* entry;
        QString why;
    };
    const std::vector<Case> cases = {
        {"linked/x.txt", outsideWhy},
        {"victim.txt", outsideWhy},
        {"1.rtf", QStringLiteral("%1 is in the way and is not a file").arg(target() + "/1.rtf")},
        {"a.txt/x", QStringLiteral("%1 is a file, not a folder").arg(target() + "/a.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QString file = archive({{QStringLiteral("z.txt"), "new"}, {c.entry, "new"}});
        expectRefused(file, QStringLiteral("Cannot extract \"%1\" from the archive %2: %3")
                                .arg(QString::fromUtf8(c.entry), file, c.why));
    }
}

} // namespace
