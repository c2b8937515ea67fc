// The input form of a lattice column item: the load and lengths, the arrangement of the limbs
// with the connecting elements, the sections, and the rules that show which inputs the chosen
// arrangement uses.
#pragma once

#include "KxForm.h"

#include <QStringList>

#include <memory>

namespace Ui {
class LatticePanel;
}

namespace tarvik {

class TLattice;

class TFrmLattice : public TFm_KxForm {
    Q_OBJECT

public:
    explicit TFrmLattice(QWidget* owner = nullptr);
    ~TFrmLattice() override;

    void ObjectToForm() override;
    void FormToObject() override;

    // Enables the inputs the arrangement at the position uses and rebuilds the lacing list
    // (its first entry selected, then the lacing rule); any other position changes nothing.
    void ApplyArrangement(int position);
    // Enables the batten spacing or the lacing area by the lacing list's shown text.
    void ApplyLacing();
    // Whether the tube wall is at most half the diameter (always so while either is disabled);
    // when not, the person is told, the diameter takes the focus and KeepOpen is set.
    bool CheckTubeWall();
    // The schematic of the arrangement and lacing chosen on the form, below the product folder.
    QString SchematicFile() const;

    // Set by a failing CheckTubeWall: the next close request is refused, and clears it.
    bool KeepOpen = false;

protected:
    void BtnOkClick() override;
    void BtnCalClick() override;
    bool inputsInvalid() override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TLattice* lattice() const;
    // Every enabled numeric input within its declared range; the first that is not has shown
    // its range message and taken the focus.
    bool RangesHold();
    void BtnSimpleImageClick();
    // Whether KeepOpen refuses this close request; it refuses one only.
    bool CloseRefused();
    // What the inputs show: the edits' texts and the lists' positions.
    QStringList ShownInputs() const;

    std::unique_ptr<Ui::LatticePanel> m_ui;
    // The inputs as the item filled them, so that writing them back can tell a change.
    QStringList m_filled;
};

} // namespace tarvik
