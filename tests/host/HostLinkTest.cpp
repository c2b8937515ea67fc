/*
 * Tests how reports reach the host window. composeHostReport builds the bytes, and
 * sendToHostWindow hands them to the window's Receive callback with its Context. guarded and
 * guardedVoid catch exceptions, return the given fallback, and report through the crash reporter
 * to the window registered with setHostWindow. Received records what the last call passed and
 * counts the calls.
 */
#include "host/HostLink.h"
#include "host/Boundary.h"

#include "platform/CrashReporter.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvik;

namespace {

struct Received {
    // Both fields start at 99, so the zeros checked later must have been written by the callback.
    uintptr_t sender = 99;
    uintptr_t identifier = 99;
    uint32_t byteCount = 0;
    std::string bytes;
    int calls = 0;
};

void receive(void* context, uintptr_t sender, const TCopyDataStruct* data) {
    auto* received = static_cast<Received*>(context);
    received->calls++;
    received->sender = sender;
    received->identifier = data->Identifier;
    received->byteCount = data->ByteCount;
    // Exactly ByteCount bytes are copied, so a trailing NUL shows up in the string.
    received->bytes.assign(static_cast<const char*>(data->Data), data->ByteCount);
}

} // namespace

TEST(HostLink, ForwardsMessageDollarAndTheReportFromItsSixteenthCharacter) {
    Received received;
    THostWindow window{&receive, &received};
    sendToHostWindow(
        &window, composeHostReport(QStringLiteral("abc"), QStringLiteral("0123456789ABCDEFGHIJ")));
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.sender, 0u);
    EXPECT_EQ(received.identifier, 0u);
    EXPECT_EQ(received.byteCount, 10u);
    // The bytes are "abc", then "$", then the report from index 15 ("FGHIJ"), then one NUL:
    // 3+1+5+1 = 10. The composed text alone has no NUL, as the next checks show, so the NUL is
    // counted when sending.
    EXPECT_EQ(received.bytes, std::string("abc$FGHIJ\0", 10));

    // A report of 0 or 15 characters has nothing from the sixteenth character on, so only the
    // message and "$" remain.
    for (const char* shortReport : {"", "0123456789ABCDE"}) {
        EXPECT_EQ(composeHostReport(QStringLiteral("abc"), QString::fromLatin1(shortReport)),
                  QByteArray("abc$"));
    }
    // The two characters become four bytes, so the message is not written as UTF-8, which would
    // take six.
    EXPECT_EQ(composeHostReport(QStringLiteral("错误"), QString()),
              QByteArray("\xB4\xED\xCE\xF3$"));
}

TEST(HostLink, NoWindowNoReport) {
    EXPECT_NO_THROW(sendToHostWindow(nullptr, "x"));
    THostWindow silent{nullptr, nullptr};
    // The second window has no Receive callback; it must be skipped just like a null window.
    EXPECT_NO_THROW(sendToHostWindow(&silent, "x"));
}

TEST(HostLink, AGuardedOperationReportsAndReturnsItsEmptyResult) {
    Received received;
    THostWindow window{&receive, &received};
    setHostWindow(&window);
    CrashReporter reporter;
    TExceptObj holder;
    reporter.setNotification([&](const CrashRecord& r) { holder.OnExceptionNotify(r); });
    setCrashReporter(&reporter);

    int result = guarded(
        "IKxObj.GetIndex", []() -> int { throw Error(QStringLiteral("Num must not be zero")); },
        -7);
    // When the lambda throws, guarded returns the fallback it was given.
    EXPECT_EQ(result, -7);
    // Throwing an int, which is not an Error, produces the report "Unknown error" checked below.
    guardedVoid("IPrjMgr.EditItem", [] { throw 5; });

    setCrashReporter(nullptr);
    setHostWindow(nullptr);
    ASSERT_EQ(received.calls, 2);
    std::string text = received.bytes;
    // received holds the second report. It starts with the message, then "$", then "Operation: "
    // and the guarded name.
    EXPECT_EQ(text.rfind("Unknown error$Operation: IPrjMgr.EditItem\r\n", 0), 0u) << text;
    // The byte count equals the string's size because the final NUL is part of the bytes.
    EXPECT_EQ(received.byteCount, text.size());
    EXPECT_EQ(text.back(), '\0');
}
