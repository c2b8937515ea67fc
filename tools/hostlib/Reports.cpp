/*
 * Has an item write its report, finds in the written text whether the report stopped early, and
 * names each report file. writeItemReport depends on incompleteReason: only when no marker
 * paragraph is found does it ask the plug-in to raise its recorded errors.
 */
#include "Reports.h"

#include "Plugin.h"

#include "platform/Codepage.h"
#include "platform/FileNames.h"

#include <QTextBlock>
#include <QTextDocument>

namespace tarvik::hostlib {
namespace {

QString safeFileName(const QString& caption) {
    QString name = withFileNameCharacters(caption);
    // A caption that comes out empty or starts with a dot gets "item" in front, so "" becomes
    // "item" and ".x" becomes "item.x".
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? QStringLiteral("item") + name
                                                               : name;
}

} // namespace

QString incompleteReason(const QTextDocument& document) {
    QString reason;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text().trimmed();
        if (text.startsWith(QStringLiteral("计算中止")) ||
            text.contains(QStringLiteral("本计算书未完成"))) {
            // Each matching paragraph overwrites the one before, so the result is the last marked
            // paragraph, trimmed.
            reason = text;
        }
    }
    return reason;
}

QString writeItemReport(Plugin& plugin, IKxObj& item, QTextDocument& document) {
    item.WriteReport(&document);
    QString reason = incompleteReason(document);
    if (reason.isEmpty()) {
        // A failure the report does not explain leaves nothing a user could mistake for it.
        plugin.throwIfErrors(QStringLiteral("writing the report"));
    }
    return reason;
}

QString reportFileName(int number, int width, const QString& caption, const QString& format) {
    QString prefix = QStringLiteral("%1-").arg(number, width, 10, QLatin1Char('0'));
    QString suffix = QLatin1Char('.') + format;
    // Example: number 7, width 3 and format "docx" give "007-" and ".docx", 9 bytes together,
    // leaving 191 bytes for the caption.
    int room = kMaxReportNameBytes - static_cast<int>((prefix + suffix).toUtf8().size());
    return prefix + cutToUtf8Bytes(safeFileName(caption), room) + suffix;
}

} // namespace tarvik::hostlib
