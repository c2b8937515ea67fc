// The state behind the word-processor stand-in's handles; private to platform/office.
#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace tarvik {
class WordApplication;
}

namespace tarvik::word {

struct ApplicationState;

struct DocumentState {
    ApplicationState* application = nullptr;
    WordApplication* owner = nullptr;
    std::unique_ptr<QTextDocument> document;
    QString fileName; // the file it was opened from; empty for a new document
    QTextCursor selection;
    QTextCharFormat typingFormat; // what TypeText types with
    bool closed = false;
    bool shown = false;
    int tocFormat = 0;
    QString findText;
    QString replacementText;
};

struct ApplicationState {
    WordApplication* owner = nullptr;
    std::vector<std::unique_ptr<DocumentState>> documents; // closed ones stay, marked closed
    DocumentState* active = nullptr;
    bool visible = false;
};

} // namespace tarvik::word
