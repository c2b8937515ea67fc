// A paragraph's end mark and its character format, private to platform/. Qt keeps no mark of
// its own for the first paragraph of a table cell or a frame: the format found there is the
// cell's or frame's, which says where the table or frame is; no paragraph may overwrite it and
// no text may take it on.
#pragma once

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

namespace tarvik {

// The character part of a format: without what ties it to a table cell or frame.
inline QTextCharFormat plainCharFormat(QTextCharFormat format) {
    format.clearProperty(QTextFormat::ObjectIndex);
    format.clearProperty(QTextFormat::ObjectType);
    const auto properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key() >= QTextFormat::TableCellRowSpan && it.key() < QTextFormat::ImageName) {
            format.clearProperty(it.key());
        }
    }
    return format;
}

// Whether the cursor's paragraph begins a table cell or a frame.
inline bool beginsCellOrFrame(const QTextCursor& cursor) {
    return cursor.block().charFormat().objectIndex() != -1;
}

// The character format of the paragraph's end mark.
inline QTextCharFormat paragraphMarkFormat(const QTextCursor& cursor) {
    return plainCharFormat(cursor.blockCharFormat());
}

// Sets the paragraph format and, where the paragraph has a mark of its own, its mark's format.
inline void setParagraphFormats(QTextCursor& cursor, const QTextBlockFormat& block,
                                const QTextCharFormat& mark) {
    cursor.setBlockFormat(block);
    if (!beginsCellOrFrame(cursor)) {
        cursor.setBlockCharFormat(plainCharFormat(mark));
    }
}

} // namespace tarvik
