#include "FindReplaceDialog.h"

#include "ui_FindReplaceDialog.h"

namespace tarvik {

FindReplaceDialog::FindReplaceDialog(Mode mode, const FindDialogSetup& setup,
                                     FindReplaceHandler& handler, QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_ui(std::make_unique<Ui::FindReplaceDialog>()), m_mode(mode),
      m_handler(handler) {
    m_ui->setupUi(this);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    bool replacing = mode == Mode::Replace;
    setWindowTitle(replacing ? QStringLiteral("替换") : QStringLiteral("查找"));
    m_ui->replaceLabel->setVisible(replacing);
    m_ui->replaceText->setVisible(replacing);
    m_ui->replaceButton->setVisible(replacing);
    m_ui->replaceAllButton->setVisible(replacing);
    m_ui->directionBox->setVisible(setup.showDirection && !replacing);

    m_ui->findText->setText(setup.text);
    m_ui->matchCase->setChecked(setup.options.matchCase);
    m_ui->wholeWord->setChecked(setup.options.wholeWord);
    (setup.options.forward ? m_ui->searchDown : m_ui->searchUp)->setChecked(true);

    connect(m_ui->findText, &QLineEdit::textChanged, this,
            guardedSlot("FindReplaceDialog.findTextChanged", [this] { updateButtons(); }));
    connect(m_ui->findNextButton, &QPushButton::clicked, this,
            guardedSlot("FindReplaceDialog.findNext", [this] { findNext(); }));
    connect(m_ui->replaceButton, &QPushButton::clicked, this,
            guardedSlot("FindReplaceDialog.replace", [this] { replaceOne(); }));
    connect(m_ui->replaceAllButton, &QPushButton::clicked, this,
            guardedSlot("FindReplaceDialog.replaceAll", [this] { replaceAll(); }));
    connect(m_ui->cancelButton, &QPushButton::clicked, this,
            guardedSlot("FindReplaceDialog.cancel", [this] { close(); }));
    updateButtons();
    adjustSize();
}

FindReplaceDialog::~FindReplaceDialog() = default;

FindRequest FindReplaceDialog::findRequest() const {
    FindRequest request;
    request.text = m_ui->findText->text();
    request.options.matchCase = m_ui->matchCase->isChecked();
    request.options.wholeWord = m_ui->wholeWord->isChecked();
    // Without a choice of direction every search runs toward the end.
    request.options.forward =
        !m_ui->directionBox->isVisibleTo(this) || m_ui->searchDown->isChecked();
    return request;
}

ReplaceRequest FindReplaceDialog::replaceRequest(bool all) const {
    return {findRequest(), m_ui->replaceText->text(), all};
}

void FindReplaceDialog::findNext() {
    if (!m_ui->findText->text().isEmpty()) {
        m_handler.findNext(findRequest());
    }
}

void FindReplaceDialog::replaceOne() {
    if (m_mode == Mode::Replace && !m_ui->findText->text().isEmpty()) {
        m_handler.replace(replaceRequest(false));
    }
}

void FindReplaceDialog::replaceAll() {
    if (m_mode == Mode::Replace && !m_ui->findText->text().isEmpty()) {
        m_handler.replace(replaceRequest(true));
    }
}

void FindReplaceDialog::updateButtons() {
    bool hasText = !m_ui->findText->text().isEmpty();
    m_ui->findNextButton->setEnabled(hasText);
    m_ui->replaceButton->setEnabled(hasText);
    m_ui->replaceAllButton->setEnabled(hasText);
}

} // namespace tarvik
