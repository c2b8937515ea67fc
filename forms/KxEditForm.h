// The frame of the module forms whose inputs sit in one client panel above the button panel:
// confirming and the parameter sheet first run the numeric edits' own checks over it.
#pragma once

#include "KxForm.h"

#include <memory>

class QFrame;

namespace Ui {
class TfrmKxEditForm;
}

namespace tarvik {

class TfrmKxEditForm : public TFm_KxForm {
    Q_OBJECT

public:
    explicit TfrmKxEditForm(QWidget* parent = nullptr);
    ~TfrmKxEditForm() override;

    // The client panel that holds the inputs.
    QFrame* Panel1() const;

protected:
    // A new plain panel filling Panel1, for a derived form's Designer layout:
    //   m_ui->setupUi(addClientPanel());
    // The input walks look into it as into any panel.
    QFrame* addClientPanel();

    void showEvent(QShowEvent* event) override;
    bool inputsInvalid() override;

private:
    void Panel1Enter();

    std::unique_ptr<Ui::TfrmKxEditForm> m_editUi;
    QFrame* m_panel1 = nullptr;
};

} // namespace tarvik
