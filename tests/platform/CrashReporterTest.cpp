/*
 * Tests of CrashReporter. report turns a caught exception and an operation name into a CrashRecord
 * and passes it to the notification. It then appends the report text to the log file, which rolls
 * over into a single ".1" file when the log would pass its size limit. compose is also called
 * directly, for an exception that is not an Error.
 */
#include "platform/CrashReporter.h"
#include "platform/Error.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tarvik;

TEST(CrashReporter, NotifiesThenLogs) {
    QTemporaryDir dir;
    CrashReporter reporter;
    reporter.setLogFile(dir.filePath(QStringLiteral("error.log")));
    std::vector<CrashRecord> seen;
    // The notification throws, yet the log is expected to be written, so a failing notification
    // must not stop logging.
    reporter.setNotification([&](const CrashRecord& record) {
        seen.push_back(record);
        throw std::runtime_error("the host's side may fail too");
    });

    reporter.report(std::make_exception_ptr(Error(QStringLiteral("An must not be zero"))),
                    QStringLiteral("IKxObj.WriteReport"));

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, QStringLiteral("An must not be zero"));
    EXPECT_EQ(seen[0].exceptionClass, QStringLiteral("tarvik::Error"));
    // The header is pinned at 15 characters; every report text and every log begins with it.
    EXPECT_EQ(QString::fromLatin1(CrashReporter::kReportHeader).size(), 15);
    EXPECT_TRUE(seen[0].reportText.startsWith(QString::fromLatin1(CrashReporter::kReportHeader)));
    EXPECT_TRUE(seen[0].reportText.contains(QStringLiteral("Operation: IKxObj.WriteReport")));
    QByteArray log = tarvik::test::readFile(dir.filePath(QStringLiteral("error.log")));
    EXPECT_TRUE(log.contains("Message: An must not be zero"));
}

TEST(CrashReporter, NamesForeignExceptions) {
    // An int carries no message, so the record falls back to "Unknown error" and names the type as
    // "int".
    CrashRecord record = CrashReporter::compose(std::make_exception_ptr(42), QStringLiteral("op"));
    EXPECT_EQ(record.message, QStringLiteral("Unknown error"));
    EXPECT_EQ(record.exceptionClass, QStringLiteral("int"));
}

TEST(CrashReporter, RollsTheLogOverKeepingOnePreviousFile) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("error.log"));
    const QString previous = log + QLatin1String(CrashReporter::kPreviousLogSuffix);
    CrashReporter reporter;
    reporter.setLogFile(log);
    // With a 1000-byte limit, 40 reports overflow the log several times. After every report,
    // neither file may exceed the limit.
    reporter.setLogLimit(1000);
    for (int i = 0; i < 40; ++i) {
        reporter.report(std::make_exception_ptr(Error(QStringLiteral("failure %1").arg(i))),
                        QStringLiteral("op"));
        EXPECT_LE(QFileInfo(log).size(), 1000) << i;
        EXPECT_LE(QFileInfo(previous).size(), 1000) << i;
    }
    QByteArray current = tarvik::test::readFile(log);
    QByteArray before = tarvik::test::readFile(previous);
    EXPECT_TRUE(current.contains("Message: failure 39\r\n"));
    EXPECT_FALSE(current.contains("Message: failure 0\r\n"));
    // The previous file holds the reports just before the current ones, each report whole.
    ASSERT_TRUE(current.startsWith(CrashReporter::kReportHeader));
    ASSERT_TRUE(before.startsWith(CrashReporter::kReportHeader));
    // Reads the number after the first "Message: failure " (17 characters) up to the carriage
    // return. For example, if the current log starts at failure 35, the previous file must hold
    // failure 34, so the roll falls between whole reports.
    int firstCurrent =
        current.mid(current.indexOf("Message: failure ") + 17).split('\r')[0].toInt();
    EXPECT_TRUE(
        before.contains(QStringLiteral("Message: failure %1\r\n").arg(firstCurrent - 1).toUtf8()));
    // Only the log and one previous file exist; no ".2" is ever made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("error.log"), QStringLiteral("error.log.1")}));
}

TEST(CrashReporter, ALogNearOneMegabyteRollsOverAtTheNextReport) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("tarvik-error.log"));
    // The log is 10 bytes short of 1 MiB and no limit is set, so the next report would pass a
    // megabyte and triggers a roll.
    const QByteArray old(1024 * 1024 - 10, 'o');
    tarvik::test::writeFile(log, old);
    tarvik::test::writeFile(log + QStringLiteral(".1"), "older still");
    CrashReporter reporter;
    reporter.setLogFile(log);
    reporter.report(std::make_exception_ptr(Error(QStringLiteral("An must not be zero"))),
                    QStringLiteral("op"));

    // The old ".1" content is dropped, and the whole old log takes its place.
    EXPECT_EQ(tarvik::test::readFile(log + QStringLiteral(".1")), old);
    QByteArray current = tarvik::test::readFile(log);
    EXPECT_TRUE(current.startsWith(CrashReporter::kReportHeader));
    EXPECT_TRUE(current.contains("Message: An must not be zero\r\n"));
    // The fresh log holds only the one new report.
    EXPECT_LT(current.size(), 1000);
}
