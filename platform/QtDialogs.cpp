#include "QtDialogs.h"

#include "QtApplication.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace tarvik {
namespace {

QMessageBox::Icon iconOf(MessageType type) {
    switch (type) {
    case MessageType::Information:
        return QMessageBox::Information;
    case MessageType::Warning:
        return QMessageBox::Warning;
    case MessageType::Error:
        return QMessageBox::Critical;
    case MessageType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardButtonOf(MessageButton button) {
    switch (button) {
    case MessageButton::Ok:
        return QMessageBox::Ok;
    case MessageButton::Yes:
        return QMessageBox::Yes;
    case MessageButton::No:
        return QMessageBox::No;
    case MessageButton::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}

// The buttons speak the language of the messages they answer.
QString buttonText(MessageButton button) {
    switch (button) {
    case MessageButton::Ok:
        return QStringLiteral("确定");
    case MessageButton::Yes:
        return QStringLiteral("是(&Y)");
    case MessageButton::No:
        return QStringLiteral("否(&N)");
    case MessageButton::Cancel:
        return QStringLiteral("取消");
    }
    return QString();
}

// "*.Doc" as "*.[Dd][Oo][Cc]": Qt's name filters follow the file system's case rules.
QString caseInsensitivePattern(const QString& pattern) {
    QString result;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            result += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        } else {
            result += c;
        }
    }
    return result;
}

QString runFileDialog(const FileDialogRequest& request, QWidget* parent,
                      QFileDialog::AcceptMode mode) {
    QFileDialog dialog(dialogOwner(parent), request.title, request.folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The callers ask their own overwrite question, with their own words.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails |
                      QFileDialog::DontUseNativeDialog);
    QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

MessageButton QtMessageService::show(const MessageRequest& request) {
    QMessageBox box(iconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    dialogOwner(nullptr));
    std::vector<MessageButton> buttons = request.buttons;
    if (buttons.empty()) {
        buttons.push_back(MessageButton::Ok);
    }
    for (MessageButton button : buttons) {
        box.addButton(standardButtonOf(button))->setText(buttonText(button));
    }
    box.setDefaultButton(standardButtonOf(buttons.front()));
    // Closing the box is the safe answer.
    box.setEscapeButton(box.button(standardButtonOf(buttons.back())));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (MessageButton button : buttons) {
        if (clicked && clicked == box.button(standardButtonOf(button))) {
            return button;
        }
    }
    return buttons.back();
}

QString QtDialogService::openFile(const FileDialogRequest& request, QWidget* parent) {
    return runFileDialog(request, parent, QFileDialog::AcceptOpen);
}

QString QtDialogService::saveFile(const FileDialogRequest& request, QWidget* parent) {
    return runFileDialog(request, parent, QFileDialog::AcceptSave);
}

bool QtDialogService::print(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, dialogOwner(parent));
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogService::printSetup(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, dialogOwner(parent));
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogService::chooseFont(const QFont& initial, QFont& font, QWidget* parent) {
    bool accepted = false;
    QFont chosen = QFontDialog::getFont(&accepted, initial, dialogOwner(parent), QString(),
                                        QFontDialog::DontUseNativeDialog);
    if (accepted) {
        font = chosen;
    }
    return accepted;
}

QWidget* QtDialogService::showFind(const FindDialogSetup& setup, FindReplaceHandler& handler,
                                   QWidget* parent) {
    return showFindReplaceDialog(FindReplaceDialog::Mode::Find, setup, handler, parent);
}

QWidget* QtDialogService::showReplace(const FindDialogSetup& setup, FindReplaceHandler& handler,
                                      QWidget* parent) {
    return showFindReplaceDialog(FindReplaceDialog::Mode::Replace, setup, handler, parent);
}

QWidget* QtDialogService::showFindReplaceDialog(FindReplaceDialog::Mode wanted,
                                                const FindDialogSetup& setup,
                                                FindReplaceHandler& handler, QWidget* parent) {
    if (m_findReplace && m_findReplace->mode() == wanted &&
        m_findReplace->parentWidget() == parent) {
        m_findReplace->raise();
        m_findReplace->activateWindow();
        return m_findReplace;
    }
    if (m_findReplace) {
        m_findReplace->close();
    }
    m_findReplace = new FindReplaceDialog(wanted, setup, handler, dialogOwner(parent));
    m_findReplace->show();
    // The person asked to search: the text field takes the typing at once.
    m_findReplace->activateWindow();
    return m_findReplace;
}

QStringList qtNameFilters(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << caseInsensitivePattern(pattern.trimmed());
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

QWidget* dialogOwner(QWidget* parent) {
    if (parent) {
        return parent;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return static_cast<QWidget*>(hostApplicationWindow());
}

bool windowsCanBeShown() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform.startsWith(QLatin1String("minimal"))) {
        return false;
    }
    // A host that is no Qt program and gave no window of its own has nobody at a screen to
    // answer (a command-line program, a service).
    return !pluginMadeQtApplication() || hostApplicationWindow();
}

void installWindowServices() {
    // Never destroyed: a host may ask a question while the process ends.
    static auto* messages = new QtMessageService;
    static auto* dialogs = new QtDialogService;
    bool shown = windowsCanBeShown();
    setDialogService(shown ? messages : nullptr);
    setPlainMessageBox(shown ? messages : nullptr);
    setCommonDialogs(shown ? dialogs : nullptr);
}

} // namespace tarvik
