// The inputs of a steel member item, as the member forms of both builds show them: the bearing
// type, which enables either the bending or the axial group, the fields' ranges, the whole bolt
// counts and the check that no net section modulus exceeds its gross one.
#pragma once

#include <memory>

class QLineEdit;
class QWidget;

namespace Ui {
class SteelStablePanel;
}

namespace tarvik {

class InputFrame;
class TSteelStable;

class SteelStableFields {
public:
    // Lays the inputs out on panel and gives each field its range check through the frame.
    SteelStableFields(QWidget& panel, InputFrame& frame);
    ~SteelStableFields();

    Ui::SteelStablePanel& ui() const { return *m_ui; }

    // Enables the group of inputs that fits the bearing type at list position p (and names the
    // axial strength tensile or compressive); a position outside the list changes no group.
    void ApplyBearType(int p);
    // The bearing type the list shows, applied again.
    void applyShownBearType();
    void ObjectToForm(const TSteelStable& item);
    void FormToObject(TSteelStable& item) const;
    // Whether neither net section modulus exceeds its gross one; when one does, the person is
    // told and its field takes the focus.
    bool SectionModulusCheck();

private:
    void leaveBoltCount(QLineEdit& edit, double lower, double upper);

    std::unique_ptr<Ui::SteelStablePanel> m_ui;
    InputFrame& m_frame;
};

} // namespace tarvik
