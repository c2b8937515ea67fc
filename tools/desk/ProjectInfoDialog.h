// The dialog in which a user fills in the project information that reports print. It edits the
// information in the project file's own form (a JSON object with named fields), so a project
// keeps exactly what the other host writes.
#pragma once

#include "platform/Guard.h"

#include <QDialog>
#include <QJsonObject>

#include <memory>

namespace Ui {
class TProjectInfoDialog;
}

namespace tarvik::desk {

class TProjectInfoDialog : public GuardedEvents<QDialog> {
    Q_OBJECT
public:
    explicit TProjectInfoDialog(QWidget* parent = nullptr);
    ~TProjectInfoDialog() override;

    // Shows the fields of info; a field it lacks shows empty (the check box: ticked).
    void setInfo(const QJsonObject& info);
    // The fields as shown. Fields of info that the dialog does not know are kept, so that a
    // newer program's additions survive an edit here.
    QJsonObject info() const;
    // Whether every number field holds a number; otherwise the first bad one is named in a
    // message, focused, and the dialog stays open.
    bool checkNumbers();

    void accept() override;

private:
    std::unique_ptr<Ui::TProjectInfoDialog> m_ui;
    QJsonObject m_loaded;
};

} // namespace tarvik::desk
