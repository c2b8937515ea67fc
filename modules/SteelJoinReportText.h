// How the connection report writes its lines; shared by its weld and fastener chapters only.
#pragma once

#include "UnusableValueText.h"

#include "framework/ReportWriter.h"

#include <QString>

namespace tarvik {
namespace joinreport {

// Headings at indent kind 1, every other line at 2 (no leading spaces but the text's own).
inline constexpr uint8_t kHeadingIndent = 1;
inline constexpr uint8_t kBodyIndent = 2;

// Every number of this report: three decimals, halves to even, shortest form.
inline QString R(long double value) {
    return FloatText(3, static_cast<double>(value));
}

inline QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

inline void heading(RichEdit* editor, const char* line) {
    AddLine(editor, text(line), kHeadingIndent, kStyleChapter);
}
inline void body(RichEdit* editor, const char* line) {
    AddLine(editor, text(line), kBodyIndent, kStyleBody);
}
inline void body(RichEdit* editor, const char* pattern, std::initializer_list<FormatArg> args) {
    AddLineFmt(editor, text(pattern), args, kBodyIndent, kStyleBody);
}
inline void fail(RichEdit* editor, const char* line) {
    AddLine(editor, text(line), kBodyIndent, kStyleFail);
}
inline void fail(RichEdit* editor, const char* pattern, std::initializer_list<FormatArg> args) {
    AddLineFmt(editor, text(pattern), args, kBodyIndent, kStyleFail);
}
// A verdict: the pass text in green when the check passes, the fail text in red otherwise.
inline void verdict(RichEdit* editor, bool passes, const char* passPattern, const char* failPattern,
                    std::initializer_list<FormatArg> args) {
    AddLineFmt(editor, text(passes ? passPattern : failPattern), args, kBodyIndent,
               passes ? kStylePass : kStyleFail);
}
inline void verdict(RichEdit* editor, bool passes, const char* passLine, const char* failLine) {
    AddLine(editor, text(passes ? passLine : failLine), kBodyIndent,
            passes ? kStylePass : kStyleFail);
}
// A partial result that is no verdict of its own: body style either way.
inline void outcome(RichEdit* editor, bool holds, const char* holdsPattern,
                    const char* failsPattern, std::initializer_list<FormatArg> args) {
    body(editor, holds ? holdsPattern : failsPattern, args);
}

// The last line of a report that a value breaking its rule ended: an unfinished report must not
// read as passed. `words` names the value as the report calls it.
inline void abortLine(RichEdit* editor, const QString& words, const UnusableValueError& error) {
    if (dynamic_cast<const ZeroDivisorError*>(&error)) {
        fail(editor, "计算中止：%s不能为零，本计算书未完成，不能作为验算依据！", {words});
        return;
    }
    fail(editor, "计算中止：%s%s，本计算书未完成，不能作为验算依据！",
         {UnusableValueText(words, error), ChangeAndRecalculateText()});
}

} // namespace joinreport
} // namespace tarvik
