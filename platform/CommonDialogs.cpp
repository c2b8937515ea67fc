#include "CommonDialogs.h"

#include "CrashReporter.h"

#include <QPrinter>

namespace tarvik {
namespace {

CommonDialogService* g_service = nullptr;

const char* kindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::OpenFile:
        return "open file";
    case DialogKind::SaveFile:
        return "save file";
    case DialogKind::Print:
        return "print";
    case DialogKind::PrintSetup:
        return "print setup";
    case DialogKind::Font:
        return "font";
    case DialogKind::Find:
        return "find";
    case DialogKind::Replace:
        return "replace";
    }
    return "unknown";
}

void logCancelled(DialogKind kind, const QString& detail = QString()) {
    QString text = QStringLiteral("no window can be shown: the %1 dialog answered \"cancelled\"")
                       .arg(QLatin1String(kindName(kind)));
    if (!detail.isEmpty()) {
        text += QStringLiteral(" (%1)").arg(detail);
    }
    logNotice(text);
}

} // namespace

// ---- scripted ---------------------------------------------------------------------------

DialogAnswer ScriptedDialogService::next() {
    if (m_answers.empty()) {
        return DialogAnswer::cancelled();
    }
    DialogAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString ScriptedDialogService::openFile(const FileDialogRequest& request, QWidget*) {
    m_seen.push_back({DialogKind::OpenFile, request, {}, {}});
    DialogAnswer answer = next();
    return answer.accepted ? answer.fileName : QString();
}

QString ScriptedDialogService::saveFile(const FileDialogRequest& request, QWidget*) {
    m_seen.push_back({DialogKind::SaveFile, request, {}, {}});
    DialogAnswer answer = next();
    return answer.accepted ? answer.fileName : QString();
}

bool ScriptedDialogService::print(QPrinter& printer, QWidget*) {
    m_seen.push_back({DialogKind::Print, {}, {}, {}});
    DialogAnswer answer = next();
    if (answer.accepted && !answer.fileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.fileName);
    }
    return answer.accepted;
}

bool ScriptedDialogService::printSetup(QPrinter&, QWidget*) {
    m_seen.push_back({DialogKind::PrintSetup, {}, {}, {}});
    return next().accepted;
}

bool ScriptedDialogService::chooseFont(const QFont& initial, QFont& font, QWidget*) {
    m_seen.push_back({DialogKind::Font, {}, initial, {}});
    DialogAnswer answer = next();
    if (answer.accepted) {
        font = answer.font;
    }
    return answer.accepted;
}

QWidget* ScriptedDialogService::showFind(const FindDialogSetup& setup, FindReplaceHandler& handler,
                                         QWidget*) {
    m_seen.push_back({DialogKind::Find, {}, {}, setup});
    m_handler = &handler;
    return nullptr;
}

QWidget* ScriptedDialogService::showReplace(const FindDialogSetup& setup,
                                            FindReplaceHandler& handler, QWidget*) {
    m_seen.push_back({DialogKind::Replace, {}, {}, setup});
    m_handler = &handler;
    return nullptr;
}

// ---- headless ---------------------------------------------------------------------------

QString HeadlessDialogService::openFile(const FileDialogRequest& request, QWidget*) {
    logCancelled(DialogKind::OpenFile, request.folder);
    return QString();
}

QString HeadlessDialogService::saveFile(const FileDialogRequest& request, QWidget*) {
    logCancelled(DialogKind::SaveFile, request.folder);
    return QString();
}

bool HeadlessDialogService::print(QPrinter&, QWidget*) {
    logCancelled(DialogKind::Print);
    return false;
}

bool HeadlessDialogService::printSetup(QPrinter&, QWidget*) {
    logCancelled(DialogKind::PrintSetup);
    return false;
}

bool HeadlessDialogService::chooseFont(const QFont&, QFont&, QWidget*) {
    logCancelled(DialogKind::Font);
    return false;
}

QWidget* HeadlessDialogService::showFind(const FindDialogSetup& setup, FindReplaceHandler&,
                                         QWidget*) {
    logCancelled(DialogKind::Find, setup.text);
    return nullptr;
}

QWidget* HeadlessDialogService::showReplace(const FindDialogSetup& setup, FindReplaceHandler&,
                                            QWidget*) {
    logCancelled(DialogKind::Replace, setup.text);
    return nullptr;
}

CommonDialogService& commonDialogs() {
    static HeadlessDialogService headless;
    return g_service ? *g_service : headless;
}

void setCommonDialogs(CommonDialogService* service) {
    g_service = service;
}

} // namespace tarvik
