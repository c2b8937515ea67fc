// A small module form on the edit frame for tests of the frame: one plain edit for the fake
// item's L, checked from 1 to 30 when it is left, a numeric edit with its own range, and a
// combo box whose selection counts as a change the item does not track.
#pragma once

#include "framework/FakeModuleItem.h"

#include "forms/KxEdit.h"
#include "forms/KxEditForm.h"
#include "platform/Numbers.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvik::test {

class SampleForm : public TfrmKxEditForm {
public:
    SampleForm() {
        setWindowTitle(QStringLiteral("测试窗体"));
        QFrame* panel = addClientPanel();
        auto* layout = new QVBoxLayout(panel);
        edtL = new QLineEdit(panel);
        edtL->setObjectName(QStringLiteral("edtL"));
        layout->addWidget(edtL);
        edtQ = new TKxEdit(panel);
        edtQ->setMinValue(1);
        edtQ->setMaxValue(30);
        edtQ->setIsCheckDataValidatiy(true);
        edtQ->setText(QStringLiteral("2.00"));
        layout->addWidget(edtQ);
        cbKind = new QComboBox(panel);
        cbKind->addItems({QStringLiteral("工字钢"), QStringLiteral("钢管")});
        layout->addWidget(cbKind);
        setExitHandler(edtL, [this] { CheckRange(edtL, 1, 30); });
        connect(cbKind, &QComboBox::activated, this, [this] { DataChanged = true; });
    }

    // As module forms do: the show goes on after the frame's, refilling a list.
    void FormShow() override {
        TfrmKxEditForm::FormShow();
        cbKind->setCurrentIndex(1);
        DataChanged = false;
    }
    void ObjectToForm() override {
        if (auto* item = fakeItem()) {
            edtL->setText(formatGeneral(item->L));
        }
    }
    void FormToObject() override {
        if (auto* item = fakeItem()) {
            item->L = parseFloat(edtL->text()).value_or(0);
        }
    }
    using TFm_KxForm::CheckRange;

    QLineEdit* edtL;
    TKxEdit* edtQ; // range 1 to 30, checked when left; not kept in the item
    QComboBox* cbKind;

private:
    FakeModuleItem* fakeItem() const { return dynamic_cast<FakeModuleItem*>(CalcObj); }
};

} // namespace tarvik::test
