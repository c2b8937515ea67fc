#include "WordApplication.h"

#include "WordState.h"

namespace tarvik {

WordApplication::WordApplication() : m_state(std::make_unique<word::ApplicationState>()) {
    m_state->owner = this;
}
WordApplication::~WordApplication() = default;

bool WordApplication::Visible() const {
    return m_state->visible;
}
void WordApplication::SetVisible(bool visible) {
    m_state->visible = visible;
}
WordDocuments WordApplication::Documents() {
    return WordDocuments(m_state.get());
}
WordDocument WordApplication::ActiveDocument() {
    return WordDocument(m_state->active);
}
WordSelection WordApplication::Selection() {
    return WordSelection(m_state->active);
}

WordDocument WordDocuments::Add() {
    return WordDocument(nullptr);
}
WordDocument WordDocuments::Open(const QString&) {
    return WordDocument(nullptr);
}
int WordDocuments::Count() const {
    return 0;
}
WordDocument WordDocuments::Item(int) const {
    return WordDocument(nullptr);
}

} // namespace tarvik
