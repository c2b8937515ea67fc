#include "RichTransfer.h"

#include "RichEdit.h"

namespace tarvik {

void RichTransfer::copy(const RichEdit&) {}
void RichTransfer::copy(const QTextCursor&) {}
void RichTransfer::cut(RichEdit&) {}
void RichTransfer::cut(QTextCursor&) {}
QTextDocumentFragment RichTransfer::fragment() {
    return {};
}
bool RichTransfer::isEmpty() {
    return true;
}
void RichTransfer::clear() {}

} // namespace tarvik
