#include "platform/CrashReporter.h"
#include "platform/Error.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(CrashReporter, NotifiesThenLogs) {
    QTemporaryDir dir;
    CrashReporter reporter;
    reporter.setLogFile(dir.filePath(QStringLiteral("error.log")));
    std::vector<CrashRecord> seen;
    reporter.setNotification([&](const CrashRecord& record) {
        seen.push_back(record);
        throw std::runtime_error("the host's side may fail too");
    });

    reporter.report(std::make_exception_ptr(Error(QStringLiteral("An must not be zero"))),
                    QStringLiteral("IKxObj.WriteReport"));

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, QStringLiteral("An must not be zero"));
    EXPECT_EQ(seen[0].exceptionClass, QStringLiteral("tarvik::Error"));
    EXPECT_EQ(QString::fromLatin1(CrashReporter::kReportHeader).size(), 15);
    EXPECT_TRUE(seen[0].reportText.startsWith(QString::fromLatin1(CrashReporter::kReportHeader)));
    EXPECT_TRUE(seen[0].reportText.contains(QStringLiteral("Operation: IKxObj.WriteReport")));
    QByteArray log = tarvik::test::readFile(dir.filePath(QStringLiteral("error.log")));
    EXPECT_TRUE(log.contains("Message: An must not be zero"));
}

TEST(CrashReporter, NamesForeignExceptions) {
    CrashRecord record = CrashReporter::compose(std::make_exception_ptr(42), QStringLiteral("op"));
    EXPECT_EQ(record.message, QStringLiteral("Unknown error"));
    EXPECT_EQ(record.exceptionClass, QStringLiteral("int"));
}
