#include "WordSelection.h"

#include "WordState.h"

namespace tarvik {

void WordFont::Reset() {}
QString WordFont::Name() const {
    return {};
}
void WordFont::SetName(const QString&) {}
double WordFont::Size() const {
    return 0;
}
void WordFont::SetSize(double) {}
bool WordFont::Bold() const {
    return false;
}
void WordFont::SetBold(bool) {}
QColor WordFont::Color() const {
    return {};
}
void WordFont::SetColor(const QColor&) {}

int WordParagraphFormat::Alignment() const {
    return 0;
}
void WordParagraphFormat::SetAlignment(int) {}
int WordParagraphFormat::LineSpacingRule() const {
    return 0;
}
void WordParagraphFormat::SetLineSpacingRule(int) {}
int WordParagraphFormat::OutlineLevel() const {
    return 10;
}
void WordParagraphFormat::SetOutlineLevel(int) {}

QString WordReplacement::Text() const {
    return {};
}
void WordReplacement::SetText(const QString&) {}
void WordReplacement::ClearFormatting() {}

QString WordFind::Text() const {
    return {};
}
void WordFind::SetText(const QString&) {}
void WordFind::ClearFormatting() {}
WordReplacement WordFind::Replacement() {
    return WordReplacement(m_document);
}
bool WordFind::Execute(int, bool) {
    return false;
}

int WordSelection::Start() const {
    return 0;
}
int WordSelection::End() const {
    return 0;
}
void WordSelection::HomeKey(int) {}
void WordSelection::EndKey(int) {}
void WordSelection::TypeText(const QString&) {}
void WordSelection::InsertFile(const QString&, const QString&, bool, bool, bool) {}
void WordSelection::InsertBreak(int) {}
void WordSelection::Paste() {}
void WordSelection::Copy() {}
WordFont WordSelection::Font() {
    return WordFont(m_document);
}
WordParagraphFormat WordSelection::ParagraphFormat() {
    return WordParagraphFormat(m_document);
}
void WordSelection::SetStyle(const QString&) {}
void WordSelection::SetStyle(int) {}
WordFind WordSelection::Find() {
    return WordFind(m_document);
}
WordRange WordSelection::Range() const {
    return WordRange(m_document, 0, 0);
}

} // namespace tarvik
