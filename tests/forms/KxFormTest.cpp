// The form frame under the offscreen platform: its button panel, confirming with checks,
// the defaults buttons and the report button, driven through real widgets with the scripted
// message service.
#include "forms/KxForm.h"

#include "HostFolderTest.h"
#include "SampleForm.h"
#include "WindowTestSupport.h"

#include "forms/KxEditForm.h"
#include "framework/ProgressWindow.h"
#include "output/preview/OutputFile.h"
#include "platform/Error.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// The visible buttons of the panel from left to right, by caption.
QStringList visibleButtons(TFm_KxForm& form) {
    QStringList captions;
    QLayout* layout = form.KxPanel1()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        if (button && !button->isHidden()) {
            captions << button->text();
        }
    }
    return captions;
}

TEST(KxFormPanel, ButtonsOfTheFrameAndOfTheEditForm) {
    TFm_KxForm frame;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("基类窗体"));
    EXPECT_EQ(visibleButtons(frame),
              (QStringList{QStringLiteral("调取默认值"), QStringLiteral("存为默认值"),
                           QStringLiteral("界面参数"), QStringLiteral("计算书(详细版)"),
                           QStringLiteral("生成报审表"), QStringLiteral("确定")}));
    EXPECT_TRUE(frame.btnScheme()->isHidden());
    EXPECT_TRUE(frame.BtnOk()->isDefault());
    EXPECT_TRUE(frame.AllowClose);
    EXPECT_EQ(frame.CalcObj, nullptr);

    TfrmKxEditForm editForm;
    EXPECT_EQ(visibleButtons(editForm),
              (QStringList{QStringLiteral("调取默认值"), QStringLiteral("存为默认值"),
                           QStringLiteral("生成计算书"), QStringLiteral("确定")}));
    // Module forms show the hidden ones in this order.
    for (QPushButton* button :
         {editForm.BtnCalJJ(), editForm.BTnOutreport(), editForm.btnScheme()}) {
        button->show();
    }
    EXPECT_EQ(visibleButtons(editForm),
              (QStringList{QStringLiteral("调取默认值"), QStringLiteral("存为默认值"),
                           QStringLiteral("生成计算书"), QStringLiteral("界面参数"),
                           QStringLiteral("生成报审表"), QStringLiteral("生成施工方案"),
                           QStringLiteral("确定")}));
    EXPECT_TRUE(editForm.BtnOk()->isDefault());
    EXPECT_NE(editForm.Panel1(), nullptr);
}

} // namespace
