// The inputs of a rebar support item, as the rebar support forms of both builds show them: the
// loads, the beam's and the column's sections, the rule that keeps the model lists in step with
// the chosen section kind, and the check that a tube's outer diameter exceeds its inner one.
#pragma once

#include <memory>

class QComboBox;
class QLabel;
class QWidget;

namespace Ui {
class SteelBracketPanel;
}

namespace tarvik {

class InputFrame;
class TKxEdit;
class TKxObj;
class TSteelBracket;

class SteelBracketFields {
public:
    enum class Member { Beam, Column };

    // Lays the inputs out on panel, gives the numeric edits their ranges and ties the section
    // kind lists to their rule.
    SteelBracketFields(QWidget& panel, InputFrame& frame);
    ~SteelBracketFields();

    Ui::SteelBracketPanel& ui() const { return *m_ui; }

    struct MemberControls {
        QComboBox* kinds;
        QLabel* modelLabel;
        QComboBox* models;
        QLabel* innerLabel;
        TKxEdit* inner;
        QLabel* outerLabel;
        TKxEdit* outer;
    };
    MemberControls controls(Member member) const;

    // Fills the member's model list for a rolled kind (0 to 2) or enables its tube diameters (3);
    // any other position changes nothing.
    void ApplySectionKind(Member member, int kind);
    // The member's model label names a rolled kind (0 to 2) as "<kind>:"; a tube leaves it.
    void NameModels(Member member, int kind);
    // Both members' kinds as the lists show them applied again, with the item's models chosen.
    void reapplySectionKinds(const TSteelBracket& item);
    // Shows the item's schematic, when its picture folder holds it.
    void showSchematic(const TKxObj& item);

    // The section kinds and models, then every numeric edit in fixed notation with 2 decimals.
    void ObjectToForm(const TSteelBracket& item);
    // The positions of the four lists and the edits' values (0 where a text does not convert).
    void FormToObject(TSteelBracket& item) const;
    // Whether each member chosen as a tube has an outer diameter above its inner one; when not,
    // the person is told and the inner diameter takes the focus.
    bool TubeCheck();

private:
    void SectionCharacterSelect(Member member, int index);

    std::unique_ptr<Ui::SteelBracketPanel> m_ui;
    InputFrame& m_frame;
};

} // namespace tarvik
