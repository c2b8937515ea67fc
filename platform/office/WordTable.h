// A table of a stand-in document (see WordApplication.h): the automation interface's Table,
// Cell and Rows. Rows and columns count from 1.
#pragma once

#include "WordRange.h"

#include <QString>

class QTextTable;

namespace tarvik {

class WordTable;

// Table.Cell(Row, Column)
class WordCell {
public:
    int Row() const { return m_row; }
    int Column() const { return m_column; }
    // Cell.Range: the cell's content and its end mark.
    WordRange Range() const;
    // Cell.Merge(MergeTo): merges the rectangle from this cell to the other into one cell
    // that keeps both cells' text, paragraph by paragraph.
    void Merge(const WordCell& mergeTo);

private:
    friend class WordTable;
    WordCell(word::DocumentState* document, QTextTable* table, int row, int column)
        : m_document(document), m_table(table), m_row(row), m_column(column) {}
    word::DocumentState* m_document;
    QTextTable* m_table;
    int m_row;
    int m_column;
};

// Table.Rows
class WordRows {
public:
    // Rows.Count
    int Count() const;
    // Rows.Add(BeforeRow): adds a row before the row that holds the range's start, with that
    // row's cell formats, borders and widths; without a range, after the last row.
    void Add(const WordRange& beforeRow);
    void Add();

private:
    friend class WordTable;
    WordRows(word::DocumentState* document, QTextTable* table)
        : m_document(document), m_table(table) {}
    word::DocumentState* m_document;
    QTextTable* m_table;
};

class WordTable {
public:
    // Table.Cell(Row, Column). Raises an Error naming the document (its file when it came
    // from one) and the missing cell when the table has fewer rows or columns.
    WordCell Cell(int row, int column) const;
    // Table.Rows
    WordRows Rows() const;
    // Table.Columns.Count
    int ColumnCount() const;
    // Table.Range
    WordRange Range() const;

private:
    friend class WordTables;
    WordTable(word::DocumentState* document, QTextTable* table)
        : m_document(document), m_table(table) {}
    word::DocumentState* m_document;
    QTextTable* m_table;
};

} // namespace tarvik
