#include "DocumentStructure.h"

#include "Error.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace tarvik::doc {
namespace {

const char* const kMarginsProperty = "tarvikPageMargins";

} // namespace

PageMargins pageMargins(const QTextDocument& document) {
    const QVariant stored = document.property(kMarginsProperty);
    if (!stored.isValid()) {
        return {};
    }
    const QList<QVariant> values = stored.toList();
    if (values.size() != 4) {
        return {};
    }
    return PageMargins{values[0].toDouble(), values[1].toDouble(), values[2].toDouble(),
                       values[3].toDouble()};
}

void setPageMargins(QTextDocument& document, const PageMargins& margins) {
    document.setProperty(kMarginsProperty,
                         QList<QVariant>{margins.left, margins.right, margins.top, margins.bottom});
}

bool breaksPageBefore(const QTextBlockFormat& format) {
    return (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
}

void setBreaksPageBefore(QTextBlockFormat& format, bool breaks) {
    auto policy = format.pageBreakPolicy();
    if (breaks) {
        policy |= QTextFormat::PageBreak_AlwaysBefore;
    } else {
        policy &= ~QTextFormat::PageBreakFlags(QTextFormat::PageBreak_AlwaysBefore);
    }
    format.setPageBreakPolicy(policy);
}

bool startsSection(const QTextBlockFormat& format) {
    return format.boolProperty(SectionBreakBeforeProperty);
}

void setStartsSection(QTextBlockFormat& format, bool starts) {
    if (starts) {
        format.setProperty(SectionBreakBeforeProperty, true);
        setBreaksPageBefore(format, true);
    } else {
        format.clearProperty(SectionBreakBeforeProperty);
    }
}

int outlineLevel(const QTextBlockFormat& format) {
    if (format.hasProperty(OutlineLevelProperty)) {
        return format.intProperty(OutlineLevelProperty);
    }
    return headingStyle(format);
}

void setOutlineLevel(QTextBlockFormat& format, int level) {
    if (level > 0) {
        format.setProperty(OutlineLevelProperty, level);
    } else {
        format.clearProperty(OutlineLevelProperty);
    }
}

int headingStyle(const QTextBlockFormat& format) {
    return format.hasProperty(HeadingStyleProperty) ? format.intProperty(HeadingStyleProperty) : 0;
}

void setHeadingStyle(QTextBlockFormat& format, int level) {
    if (level > 0) {
        format.setProperty(HeadingStyleProperty, level);
    } else {
        format.clearProperty(HeadingStyleProperty);
    }
}

QTextFrame* insertTableOfContents(QTextCursor&, const TocOptions&) {
    throw Error(QStringLiteral("A table of contents cannot be made yet"));
}

void updateTablesOfContents(QTextDocument&) {}

} // namespace tarvik::doc
