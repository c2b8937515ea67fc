#include "UnusableValueText.h"

#include "framework/ReportWriter.h"

namespace tarvik {

QString UnusableValueText(const QString& words, const UnusableValueError& error) {
    const QString named = error.input() + QLatin1Char('=') + formatGeneral(error.value());
    QString text = words.isEmpty() || words == error.input()
                       ? named
                       : words + QStringLiteral("（") + named + QStringLiteral("）");
    switch (error.rule()) {
    case ValueRule::Finite:
        return text + QStringLiteral("须为有限数");
    case ValueRule::NotNegative:
        return text + QStringLiteral("须为不小于零的有限数");
    case ValueRule::Positive:
        break;
    }
    return text + QStringLiteral("须为大于零的有限数");
}

QString WordsOfInput(std::span<const InputWords> table, const QString& input) {
    for (const InputWords& entry : table) {
        if (input == QLatin1String(entry.input)) {
            return QString::fromUtf8(entry.words);
        }
    }
    return input;
}

QString ChangeAndRecalculateText() {
    return QStringLiteral("，请修改后重新计算");
}

QString ReportStoppedText(const QString& reason) {
    return QStringLiteral("计算中止，计算书不完整：") + reason;
}

void WriteReportStopped(RichEdit* editor) {
    AddLine(editor, ReportStoppedText(exceptionMessage(std::current_exception())), 2, kStyleFail);
}

} // namespace tarvik
