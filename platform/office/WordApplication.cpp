#include "WordApplication.h"

#include "WordConstants.h"
#include "WordState.h"
#include "platform/DocumentExport.h"
#include "platform/DocumentStructure.h"
#include "platform/Error.h"
#include "platform/office/OfficeHandOff.h"

#include <QTextBlock>
#include <QTextFrame>

namespace tarvik {
namespace {

QList<word::DocumentState*> openDocuments(const word::ApplicationState& application) {
    QList<word::DocumentState*> open;
    for (const auto& document : application.documents) {
        if (!document->closed) {
            open.append(document.get());
        }
    }
    return open;
}

word::DocumentState& addDocument(word::ApplicationState& application) {
    auto document = std::make_unique<word::DocumentState>();
    document->application = &application;
    document->document = std::make_unique<QTextDocument>();
    document->document->setUndoRedoEnabled(false);
    document->selection = QTextCursor(document->document.get());
    document->typingFormat = word::normalCharFormat();
    application.documents.push_back(std::move(document));
    application.active = application.documents.back().get();
    return *application.active;
}

bool inContentsTable(const QTextBlock& block) {
    for (QTextFrame* frame = block.document()->frameAt(block.position()); frame != nullptr;
         frame = frame->parentFrame()) {
        if (frame->frameFormat().hasProperty(doc::TocInstructionProperty)) {
            return true;
        }
    }
    return false;
}

// What a shown document's file is named after: a contents table lists other paragraphs.
QString titleOf(const QTextDocument& document) {
    const QString title = doc::documentInfo(document).title.trimmed();
    if (!title.isEmpty()) {
        return title;
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (inContentsTable(block)) {
            continue;
        }
        QString text = block.text();
        text.remove(QChar::ObjectReplacementCharacter);
        if (!text.trimmed().isEmpty()) {
            return text.trimmed();
        }
    }
    return QStringLiteral("文档");
}

void show(word::DocumentState& document) {
    QTextDocument& text = *document.document;
    doc::updateTablesOfContents(text);
    const OfficeTarget target = takeOfficeTarget(titleOf(text), QStringLiteral("rtf"));
    saveDocument(text, target.path);
    document.shown = true;
    handOffOfficeFile(target);
}

} // namespace

WordApplication::WordApplication() : m_state(std::make_unique<word::ApplicationState>()) {
    m_state->owner = this;
}

WordApplication::~WordApplication() = default;

bool WordApplication::Visible() const {
    return m_state->visible;
}

void WordApplication::SetVisible(bool visible) {
    if (visible) {
        for (word::DocumentState* document : openDocuments(*m_state)) {
            if (!document->shown) {
                show(*document);
            }
        }
    }
    m_state->visible = visible;
}

WordDocuments WordApplication::Documents() {
    return WordDocuments(m_state.get());
}

WordDocument WordApplication::ActiveDocument() {
    return WordDocument(&word::live(m_state->active));
}

WordSelection WordApplication::Selection() {
    return WordSelection(&word::live(m_state->active));
}

WordWindow WordApplication::ActiveWindow() {
    return WordWindow(&word::live(m_state->active));
}

int WordView::SeekView() const {
    return word::live(m_document).seekView;
}

void WordView::SetSeekView(int view) {
    if (view != word::kSeekMainDocument && view != word::kSeekCurrentPageHeader &&
        view != word::kSeekCurrentPageFooter) {
        throw Error(QStringLiteral("The view shows the main text (0), the page header (9) or the "
                                   "page footer (10), not %1")
                        .arg(view));
    }
    word::live(m_document).seekView = view;
}

WordDocument WordDocuments::Add() {
    return WordDocument(&addDocument(*m_application));
}

WordDocument WordDocuments::Open(const QString& fileName) {
    auto content = std::make_unique<QTextDocument>();
    word::readRichTextFile(fileName, *content);
    word::DocumentState& document = addDocument(*m_application);
    document.fileName = fileName;
    document.selection = QTextCursor();
    document.document = std::move(content);
    document.document->setUndoRedoEnabled(false);
    document.selection = QTextCursor(document.document.get());
    document.typingFormat = word::typingFormatAt(document.selection);
    for (QTextTable* table : word::topLevelTables(*document.document)) {
        document.tableSources.insert(table, fileName);
    }
    return WordDocument(&document);
}

int WordDocuments::Count() const {
    return openDocuments(*m_application).size();
}

WordDocument WordDocuments::Item(int index) const {
    const QList<word::DocumentState*> open = openDocuments(*m_application);
    if (index < 1 || index > open.size()) {
        throw Error(
            QStringLiteral("There is no document %1: %2 are open").arg(index).arg(open.size()));
    }
    return WordDocument(open[index - 1]);
}

} // namespace tarvik
