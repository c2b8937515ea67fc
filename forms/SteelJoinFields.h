// The inputs of a steel connection item, as the connection forms of both builds show them: the
// weld group or the fastener group, the fields' ranges, and the rules that leave on only the
// inputs the chosen weld or fastener uses.
#pragma once

#include <memory>

class QWidget;

namespace Ui {
class SteelJoinPanel;
}

namespace tarvik {

class InputFrame;
class TSteelJoin;

class SteelJoinFields {
public:
    // Lays the inputs out on panel, fills the lists, gives each field its range check through
    // the frame and ties the lists and radio buttons to their rules.
    SteelJoinFields(QWidget& panel, InputFrame& frame);
    ~SteelJoinFields();

    Ui::SteelJoinPanel& ui() const { return *m_ui; }

    void ObjectToForm(const TSteelJoin& item);
    void FormToObject(TSteelJoin& item) const;
    // Whether an ordinary bolt's effective diameter stays within its diameter; when not, the
    // person is told and the effective diameter takes the focus.
    bool CheckDiameters();

    // The selection rules, as the lists' selections and the radio buttons run them.
    void rb1Click();
    void rb2Click();
    void seamTypeSelect();
    void faceTypeSelect();
    void directionTypeSelect();
    void slopeTypeSelect();
    void componentTypeSelect();

private:
    void checkF();
    void checkNum();

    std::unique_ptr<Ui::SteelJoinPanel> m_ui;
    InputFrame& m_frame;
};

} // namespace tarvik
