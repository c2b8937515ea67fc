#include "WordTable.h"

#include "WordState.h"
#include "platform/Error.h"

#include <QTextBlock>
#include <QTextTable>

#include <vector>

namespace tarvik {
namespace {

// The table behind a handle, which an edit since may have removed.
QTextTable& tableOf(word::DocumentState* document, QTextTable* table) {
    const QTextDocument& text = *word::live(document).document;
    if (table == nullptr || !word::topLevelTables(text).contains(table)) {
        throw Error(QStringLiteral("The table is no longer in the document"));
    }
    return *table;
}

// Gives a new row's cells the formats of the row it was copied from: cell borders and
// shading, and the paragraph format its text would take.
void copyRowFormats(QTextTable& table, int newRow, int fromRow) {
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell from = table.cellAt(fromRow, column);
        QTextTableCell to = table.cellAt(newRow, column);
        if (!from.isValid() || !to.isValid() || to.row() != newRow || from.row() != fromRow) {
            continue;
        }
        to.setFormat(from.format());
        QTextCursor source = from.firstCursorPosition();
        QTextCursor target = to.firstCursorPosition();
        // The first paragraph's mark is the cell's own format, set above.
        target.setBlockFormat(source.blockFormat());
    }
}

} // namespace

WordRange WordCell::Range() const {
    QTextTable& table = tableOf(m_document, m_table);
    const QTextTableCell cell = table.cellAt(m_row - 1, m_column - 1);
    // The range ends with the cell's end mark.
    return WordRange(m_document, cell.firstPosition(), cell.lastPosition() + 1);
}

void WordCell::Merge(const WordCell& mergeTo) {
    QTextTable& table = tableOf(m_document, m_table);
    if (mergeTo.m_table != m_table) {
        throw Error(QStringLiteral("Cells of different tables cannot be merged"));
    }
    const int top = std::min(m_row, mergeTo.m_row);
    const int left = std::min(m_column, mergeTo.m_column);
    const int bottom = std::max(m_row, mergeTo.m_row);
    const int right = std::max(m_column, mergeTo.m_column);
    // Qt's merge moves the cells' boundaries and with them the formats of the first paragraphs
    // of the other cells in those rows; they are put back afterwards.
    struct Kept {
        int row;
        int column;
        QTextBlockFormat block;
    };
    std::vector<Kept> kept;
    for (int row = top - 1; row < bottom; ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() == row && cell.column() == column) {
                const QTextBlock first = cell.firstCursorPosition().block();
                kept.push_back({row, column, first.blockFormat()});
            }
        }
    }
    table.mergeCells(top - 1, left - 1, bottom - top + 1, right - left + 1);
    for (const Kept& cell : kept) {
        const QTextTableCell now = table.cellAt(cell.row, cell.column);
        if (now.row() == cell.row && now.column() == cell.column) {
            now.firstCursorPosition().setBlockFormat(cell.block);
        }
    }
}

int WordRows::Count() const {
    return tableOf(m_document, m_table).rows();
}

void WordRows::Add(const WordRange& beforeRow) {
    QTextTable& table = tableOf(m_document, m_table);
    const QTextTableCell cell = table.cellAt(beforeRow.Start());
    if (!cell.isValid()) {
        throw Error(QStringLiteral("A row is added before a row of its own table"));
    }
    const int row = cell.row();
    table.insertRows(row, 1);
    copyRowFormats(table, row, row + 1);
}

void WordRows::Add() {
    QTextTable& table = tableOf(m_document, m_table);
    table.appendRows(1);
    copyRowFormats(table, table.rows() - 1, table.rows() - 2);
}

WordCell WordTable::Cell(int row, int column) const {
    QTextTable& table = tableOf(m_document, m_table);
    if (row < 1 || column < 1 || row > table.rows() || column > table.columns()) {
        const word::DocumentState& document = *m_document;
        QString source = document.tableSources.value(&table, document.fileName);
        source = source.isEmpty() ? QStringLiteral("the document") : source;
        throw Error(QStringLiteral("The table from %1 has no cell at row %2, column %3: it has %4 "
                                   "rows and %5 columns")
                        .arg(source)
                        .arg(row)
                        .arg(column)
                        .arg(table.rows())
                        .arg(table.columns()));
    }
    return WordCell(m_document, m_table, row, column);
}

WordRows WordTable::Rows() const {
    tableOf(m_document, m_table);
    return WordRows(m_document, m_table);
}

int WordTable::ColumnCount() const {
    return tableOf(m_document, m_table).columns();
}

WordRange WordTable::Range() const {
    QTextTable& table = tableOf(m_document, m_table);
    return WordRange(m_document, table.firstPosition(), table.lastPosition() + 1);
}

} // namespace tarvik
