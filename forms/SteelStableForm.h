// The input form of a steel member item: the bearing type, which enables either the bending or
// the axial group of inputs, the inputs' ranges, the whole bolt counts and the check that no net
// section modulus exceeds its gross one.
#pragma once

#include "KxEditForm.h"

#include <memory>

namespace tarvik {

class SteelStableFields;
class TSteelStable;

class Tfm_SteelStable : public TfrmKxEditForm {
    Q_OBJECT

public:
    explicit Tfm_SteelStable(QWidget* owner = nullptr);
    ~Tfm_SteelStable() override;

    void ObjectToForm() override;
    void FormToObject() override;

    // Enables the group of inputs that fits the bearing type at list position p (and names the
    // axial strength tensile or compressive); a position outside the list changes no group.
    void ApplyBearType(int p);
    // Whether neither net section modulus on the form exceeds its gross one; when one does, the
    // person is told, its field takes the focus, and when closing (confirming) the close that
    // follows is refused.
    bool SectionModulusCheck(bool closing);

protected:
    void FormShow() override;
    void BtnCalClick() override;
    void BtnOkClick() override;

private:
    TSteelStable* member() const;

    std::unique_ptr<SteelStableFields> m_inputs;
};

} // namespace tarvik
