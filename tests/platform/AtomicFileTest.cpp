/*
 * Tests of saveFileAtomically and AtomicFileBatch, each in the fixture's temporary folder. A
 * replaced file must change only as a whole, and a failed save must leave the old bytes. Only
 * regular files, or links that lead to one, may be replaced. A batch must hold its files back
 * until commit. After most saves, files() is checked so that no leftover entry goes unnoticed.
 */
#include "platform/AtomicFile.h"
#include "platform/Error.h"

#include "FileSizeLimit.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tarvik;
using tarvik::test::FileSizeLimit;
using tarvik::test::readFile;
using tarvik::test::writeFile;

namespace {

class AtomicFileTest : public tarvik::test::TemporaryFolderTest {
protected:
    // Lists every entry but . and .., with System so that pipes and device nodes are counted too.
    QStringList files() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
};

} // namespace

// The reader was opened before the save and still reads the old bytes afterwards. So the save must
// not rewrite the file the reader holds open; the new bytes reach the name some other way.
TEST_F(AtomicFileTest, AReaderOfTheOldFileKeepsTheOldBytes) {
    writeFile(path("a.json"), "old content");
    QFile reader(path("a.json"));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    saveFileAtomically(path("a.json"), "new");

    EXPECT_EQ(reader.readAll(), QByteArray("old content"));
    EXPECT_EQ(readFile(path("a.json")), QByteArray("new"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("a.json")});
}

TEST_F(AtomicFileTest, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
    const QByteArray old(1000, 'o');
    writeFile(path("a.json"), old);
    // room is the size cap FileSizeLimit imposes while it lives, and size is what the save tries
    // to write. Size is always more than room (256 KiB against 64 KiB, 500 against 64), so every
    // save must throw.
    const struct {
        rlim_t room;
        qsizetype size;
    } cases[] = {
        {64 * 1024, 256 * 1024},
        {64, 500}, // the disk fills up before the first buffer is written out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        {
            // The limit lives only in this block, so it is lifted before the file is read back and
            // before the next case.
            FileSizeLimit limit(c.room);
            EXPECT_THROW(saveFileAtomically(path("a.json"), QByteArray(c.size, 'n')), Error);
        }
        // After each failed save the file still holds all 1000 'o' bytes, and nothing else is left
        // in the folder.
        EXPECT_EQ(readFile(path("a.json")), old);
        EXPECT_EQ(files(), QStringList{QStringLiteral("a.json")});
    }
}

TEST_F(AtomicFileTest, RefusesToReplaceWhatIsNotARegularFile) {
    // A pipe, a folder and perhaps a device node: each exists but is not a regular file. Each save
    // must throw Error with the exact message and leave the entry as it was.
    ASSERT_EQ(::mkfifo(path("pipe").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    QStringList names{QStringLiteral("pipe"), QStringLiteral("folder")};
    // A device node of our own, a copy of the null device, where this user may make one.
    if (::mknod(path("device").toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        // When mknod fails, the device case is simply left out of names.
        names << QStringLiteral("device");
    }
    for (const QString& name : names) {
        QString target = m_dir.filePath(name);
        try {
            saveFileAtomically(target, "new");
            ADD_FAILURE() << name.toStdString() << " was replaced";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Cannot save %1: it is not a regular file").arg(target));
        }
        QFileInfo after(target);
        // The entry still exists and is still not a regular file, so it was neither removed nor
        // swapped for one.
        EXPECT_TRUE(after.exists() && !after.isFile()) << name.toStdString();
    }
    // Through a link the same holds.
    ASSERT_TRUE(QFile::link(path("pipe"), path("to-pipe")));
    // The save refuses the link because the file it leads to is a pipe, and the pipe stays as it
    // was.
    EXPECT_THROW(saveFileAtomically(path("to-pipe"), "new"), Error);
    EXPECT_FALSE(QFileInfo(path("pipe")).isFile());
    // Links that lead round in a circle name no file; neither link becomes one.
    ASSERT_TRUE(QFile::link(path("loop-b"), path("loop-a")));
    ASSERT_TRUE(QFile::link(path("loop-a"), path("loop-b")));
    try {
        saveFileAtomically(path("loop-a"), "new");
        ADD_FAILURE() << "a link of the loop was replaced";
    } catch (const Error& e) {
        // The message names the link that was given, not where the loop leads.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Cannot save %1: it is a chain of too many symbolic links")
                      .arg(path("loop-a")));
    }
    EXPECT_TRUE(QFileInfo(path("loop-a")).isSymLink() && QFileInfo(path("loop-b")).isSymLink());
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLink) {
    ASSERT_TRUE(QDir().mkdir(path("real")));
    writeFile(path("real/a.json"), "old");
    const struct {
        const char* link;
        const char* pointsTo; // as stored in the link
        const char* target;   // the file that receives the bytes
    } cases[] = {
        {"relative", "real/a.json", "real/a.json"},
        {"chain", "relative", "real/a.json"},
        {"dangling", "real/new.json", "real/new.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // ::symlink stores pointsTo verbatim, relative to the link's own folder, which is why the
        // link is made with this call and not from an absolute path.
        ASSERT_EQ(::symlink(c.pointsTo, path(c.link).toLocal8Bit().constData()), 0);
        QByteArray bytes = QByteArray("through ") + c.link;
        saveFileAtomically(path(c.link), bytes);
        EXPECT_TRUE(QFileInfo(path(c.link)).isSymLink());
        // The link stays a link with its stored target: for "chain" that is the path of
        // "relative", although the bytes land in real/a.json. For "dangling", real/new.json is
        // created by the save.
        EXPECT_EQ(QFile::symLinkTarget(path(c.link)),
                  QFileInfo(path(c.pointsTo)).absoluteFilePath());
        EXPECT_EQ(readFile(path(c.target)), bytes);
    }
}

TEST_F(AtomicFileTest, ABatchPutsItsFilesInPlaceOnlyWhenCommitted) {
    writeFile(path("a.rtf"), "old a");
    writeFile(path("private.rtf"), "old");
    // Owner read and write only; no group or other bits.
    QFile::setPermissions(path("private.rtf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        AtomicFileBatch batch;
        batch.add(path("private.rtf"), "new");
        batch.commit();
    }
    // A file replaced keeps the permissions it had.
    EXPECT_EQ(readFile(path("private.rtf")), "new");
    // The user bits describe the caller's own access, so they are masked out. What must remain is
    // exactly ReadOwner|WriteOwner, which proves no group, other or execute bit was added.
    const QFileDevice::Permissions ofTheCallingUser =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFileInfo(path("private.rtf")).permissions() & ~ofTheCallingUser,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Removed so that the later listing holds only the files of the next batch.
    QFile::remove(path("private.rtf"));
    {
        AtomicFileBatch batch;
        batch.add(path("a.rtf"), "new a");
        // sub does not exist yet; the commit must create it.
        batch.add(path("sub/b.rtf"), "new b");
        // Nothing is in place before the commit.
        EXPECT_EQ(readFile(path("a.rtf")), "old a");
        EXPECT_FALSE(QFileInfo::exists(path("sub/b.rtf")));
        // commit returns the paths it put in place, in the order they were added, and leaves the
        // batch empty.
        EXPECT_EQ(batch.commit(), (QStringList{path("a.rtf"), path("sub/b.rtf")}));
        EXPECT_EQ(batch.size(), 0);
    }
    EXPECT_EQ(readFile(path("a.rtf")), "new a");
    EXPECT_EQ(readFile(path("sub/b.rtf")), "new b");
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.rtf"), QStringLiteral("sub")}));
    EXPECT_EQ(QFileInfo(path("sub/b.rtf")).permissions() & QFileDevice::ReadOther,
              QFileDevice::ReadOther); // an ordinary file, not a private temporary one

    // A batch given up leaves the old files and no temporary ones.
    {
        AtomicFileBatch batch;
        batch.add(path("a.rtf"), "lost");
        // What is not a regular file is refused, as a single save refuses it.
        QDir().mkpath(path("folder.rtf"));
        // add checks the target at once and throws now, not at commit.
        EXPECT_THROW(batch.add(path("folder.rtf"), "x"), Error);
    }
    // The block ended without a commit, so "lost" never reached a.rtf, and no extra entry appears
    // beside folder.rtf.
    EXPECT_EQ(readFile(path("a.rtf")), "new a");
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.rtf"), QStringLiteral("folder.rtf"),
                                    QStringLiteral("sub")}));
}
