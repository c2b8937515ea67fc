// The input form of a steel connection item: the weld group or the fastener group, and the rules
// that leave on only the inputs the chosen weld or fastener uses.
#pragma once

#include "KxEditForm.h"

#include <memory>

namespace tarvik {

class SteelJoinFields;
class TSteelJoin;

class Tfm_SteelJoin : public TfrmKxEditForm {
    Q_OBJECT

public:
    explicit Tfm_SteelJoin(QWidget* owner = nullptr);
    ~Tfm_SteelJoin() override;

    void ObjectToForm() override;
    void FormToObject() override;

    // Whether an ordinary bolt's effective diameter stays within its diameter; when not, the
    // person is told and the effective diameter takes the focus, and when closing (confirming)
    // the close that follows is refused.
    bool CheckDiameters(bool closing);

    // The selection rules, as the lists' selections and the radio buttons run them.
    void rb1Click();
    void rb2Click();
    void seamTypeSelect();
    void faceTypeSelect();
    void directionTypeSelect();
    void slopeTypeSelect();
    void componentTypeSelect();

protected:
    void BtnCalClick() override;
    void BtnOkClick() override;

private:
    TSteelJoin* join() const;

    std::unique_ptr<SteelJoinFields> m_inputs;
};

} // namespace tarvik
