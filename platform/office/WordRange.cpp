#include "WordRange.h"

#include "WordState.h"

namespace tarvik {

void WordInlineShapes::AddPicture(const QString&, bool, bool) {}

WordRange::WordRange(word::DocumentState* document, int start, int end)
    : m_range(std::make_shared<QTextCursor>()), m_document(document) {
    Q_UNUSED(start);
    Q_UNUSED(end);
}
int WordRange::Start() const {
    return 0;
}
int WordRange::End() const {
    return 0;
}
QString WordRange::Text() const {
    return {};
}
void WordRange::SetText(const QString&) {}
void WordRange::Paste() {}
int WordRange::MoveEnd(int, int) {
    return 0;
}
void WordRange::Collapse(int) {}
int WordRange::Delete(int, int) {
    return 0;
}
WordInlineShapes WordRange::InlineShapes() {
    return WordInlineShapes(m_range, m_document);
}
void WordRange::Select() {}

} // namespace tarvik
