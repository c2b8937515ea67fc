#include "WordTable.h"

#include "WordState.h"

namespace tarvik {

WordRange WordCell::Range() const {
    return WordRange(m_document, 0, 0);
}
void WordCell::Merge(const WordCell&) {}

int WordRows::Count() const {
    return 0;
}
void WordRows::Add(const WordRange&) {}
void WordRows::Add() {}

WordCell WordTable::Cell(int row, int column) const {
    return WordCell(m_document, m_table, row, column);
}
WordRows WordTable::Rows() const {
    return WordRows(m_document, m_table);
}
int WordTable::ColumnCount() const {
    return 0;
}
WordRange WordTable::Range() const {
    return WordRange(m_document, 0, 0);
}

} // namespace tarvik
