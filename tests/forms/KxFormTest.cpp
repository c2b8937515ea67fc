// The form frame under the offscreen platform: its button panel, confirming with checks,
// the defaults buttons and the report button, driven through real widgets with the scripted
// message service.
#include "forms/KxForm.h"

#include "HostFolderTest.h"
#include "SampleForm.h"
#include "WindowTestSupport.h"

#include "forms/KxEditForm.h"
#include "framework/OfficeExports.h"
#include "framework/ProgressWindow.h"
#include "output/preview/OutputFile.h"
#include "output/util/Folders.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"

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

// An item whose report fails, noting what the form looked like while it was written.
class FailingReportItem : public FakeModuleItem {
public:
    using FakeModuleItem::FakeModuleItem;
    void WriteReport(RichEdit*) override {
        reportsWritten++;
        simpleVersionWhileWriting = IsSimpleVersion();
        if (form) {
            calButtonEnabledWhileWriting = form->BtnCal()->isEnabled();
        }
        if (fail) {
            throw Error(QStringLiteral("L must not be zero"));
        }
    }
    TFm_KxForm* form = nullptr;
    bool fail = true;
    int reportsWritten = 0;
    bool simpleVersionWhileWriting = true;
    bool calButtonEnabledWhileWriting = true;
};

// A shown sample form on a fake item in a fresh host folder, with scripted messages and a
// crash reporter whose records the test reads.
class KxFormTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        m_reporter.setNotification(
            [this](const CrashRecord& record) { m_reports.push_back(record); });
        setCrashReporter(&m_reporter);
        m_item.form = &m_form;
        m_item.fail = false;
        m_form.CalcObj = &m_item;
        m_form.show();
        QApplication::setActiveWindow(&m_form);
    }
    void TearDown() override {
        officeExports() = {};
        setCrashReporter(nullptr);
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const MessageRequest& request : m_messages.shown()) {
            texts << request.text;
        }
        return texts;
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    ScriptedMessageService m_messages;
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
    CrashReporter m_reporter;
    std::vector<CrashRecord> m_reports;
    FailingReportItem m_item;
    SampleForm m_form;
};

TEST_F(KxFormTest, ShowingFillsTheControlsAndCountsNoChange) {
    EXPECT_EQ(m_form.edtL->text(), QStringLiteral("1.5"));
    EXPECT_FALSE(m_form.DataChanged);
    EXPECT_FALSE(m_item.Modified());
}

TEST_F(KxFormTest, AnEmptyEditKeepsTheFormOpenUntilItIsCorrected) {
    m_form.edtL->clear();
    click(m_form.BtnOk());
    ASSERT_FALSE(m_messages.shown().empty());
    EXPECT_EQ(shownTexts().front(), QStringLiteral("输入不能为空！"));
    EXPECT_EQ(m_messages.shown().front().caption, QStringLiteral("提示信息"));
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(m_form.AllowClose) << "the refusal holds for one close only";
    EXPECT_EQ(QApplication::focusWidget(), m_form.edtL);
    EXPECT_EQ(m_item.L, 1.5) << "the item is not updated";

    m_messages.clear();
    m_form.edtL->setText(QStringLiteral("12"));
    click(m_form.BtnOk());
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    EXPECT_EQ(m_item.L, 12);
}

TEST_F(KxFormTest, CheckRangeNamesItsBoundsInShortestForm) {
    struct Case {
        const char16_t* text;
        const char16_t* message; // null: passes
    } cases[] = {
        {u"", u"输入不能为空！"},
        {u"1.2.3", u"输入数据出错，或超出数据范围！"},
        {u"7", u"请输入 0.1 到 5 之间的数！"},
        {u"0.09", u"请输入 0.1 到 5 之间的数！"},
        {u"5", nullptr},
        {u"0.1", nullptr},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf16(c.text);
        m_messages.clear();
        m_form.edtL->setText(text);
        bool passed = m_form.CheckRange(m_form.edtL, 0.1, 5);
        EXPECT_EQ(passed, c.message == nullptr) << text.toStdString();
        EXPECT_EQ(m_form.InputError, c.message != nullptr) << text.toStdString();
        EXPECT_EQ(shownTexts(),
                  c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList{})
            << text.toStdString();
    }
}

TEST_F(KxFormTest, SavingDefaultsAskedNoKeepsThemAndYesStoresEvenOutOfRangeValues) {
    m_form.edtL->setText(QStringLiteral("99"));
    m_messages.queueAnswer(MessageButton::No);
    click(m_form.BtnSave());
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text,
              QStringLiteral("将当前的各项数据保存为下次添加时的默认值吗？"));
    EXPECT_EQ(m_messages.shown()[0].caption, QStringLiteral("请选择下一步操作"));
    FakeModuleItem stored;
    stored.LoadDefaults();
    EXPECT_EQ(stored.L, 1.5);

    m_messages.queueAnswer(MessageButton::Yes);
    click(m_form.BtnSave());
    EXPECT_EQ(m_messages.shown().size(), 2u) << "no range message: the values are not checked";
    stored.LoadDefaults();
    EXPECT_EQ(stored.L, 99);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(KxFormTest, LoadingDefaultsRefillsTheFormAndMarksTheItemModified) {
    writeDefaults(QStringLiteral("[Fake]\r\nL=7.25\r\n"));
    m_messages.queueAnswer(MessageButton::No);
    click(m_form.BtnLoad());
    EXPECT_EQ(m_form.edtL->text(), QStringLiteral("1.5"));
    EXPECT_FALSE(m_item.Modified());

    m_messages.queueAnswer(MessageButton::Yes);
    click(m_form.BtnLoad());
    ASSERT_EQ(m_messages.shown().size(), 2u);
    EXPECT_EQ(m_messages.shown()[1].text,
              QStringLiteral("将当前的各项数据恢复到上次保存的默认值吗？"));
    EXPECT_EQ(m_form.edtL->text(), QStringLiteral("7.25"));
    EXPECT_EQ(m_item.L, 7.25);
    EXPECT_TRUE(m_item.Modified());
}

bool anyPreviewWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
        return qobject_cast<Tfm_outputfile*>(window) != nullptr;
    });
}

TEST_F(KxFormTest, AFailingReportStillEnablesItsButtonAndFreesThePreview) {
    m_item.fail = true;
    m_form.edtL->setText(QStringLiteral("3"));
    click(m_form.BtnCal());
    EXPECT_EQ(m_item.reportsWritten, 1);
    EXPECT_EQ(m_item.L, 3) << "the report is of the form's values";
    EXPECT_FALSE(m_item.simpleVersionWhileWriting);
    EXPECT_FALSE(m_item.calButtonEnabledWhileWriting);
    EXPECT_TRUE(m_form.BtnCal()->isEnabled());
    EXPECT_FALSE(anyPreviewWindow());
    ASSERT_NE(FmJdt(), nullptr);
    EXPECT_FALSE(FmJdt()->isVisible());
    EXPECT_EQ(FmJdt()->progress(), 0);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].operation, QStringLiteral("TFm_KxForm.BtnCalClick"));
    EXPECT_EQ(m_reports[0].message, QStringLiteral("L must not be zero"));
    EXPECT_TRUE(m_form.isVisible());
}

TEST_F(KxFormTest, AReportWithNobodyToReadItIsWrittenAndNothingWaits) {
    click(m_form.BtnCal());
    EXPECT_EQ(m_item.reportsWritten, 1);
    EXPECT_TRUE(m_form.BtnCal()->isEnabled());
    EXPECT_FALSE(anyPreviewWindow());
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(KxFormTest, TheParamSheetChecksTheInputsAndItsFailureReenablesThePanel) {
    m_form.BtnCalJJ()->show();
    m_form.edtL->clear();
    click(m_form.BtnCalJJ());
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("输入不能为空！")});

    m_messages.clear();
    m_form.edtL->setText(QStringLiteral("4"));
    bool panelEnabledWhileExporting = true;
    officeExports().paramSheet = [&](RichEdit*, const QString&, const TMyList&) {
        panelEnabledWhileExporting = m_form.KxPanel1()->isEnabled();
        throw Error(QStringLiteral("the spreadsheet cannot be started"));
    };
    click(m_form.BtnCalJJ());
    EXPECT_FALSE(panelEnabledWhileExporting);
    EXPECT_TRUE(m_form.KxPanel1()->isEnabled());
    EXPECT_TRUE(m_form.BtnCalJJ()->isEnabled());
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].operation, QStringLiteral("TFm_KxForm.BtnCalJJClick"));
    EXPECT_EQ(m_item.L, 4);
}

TEST_F(KxFormTest, TheApprovalFormWritesTheReportForItsValues) {
    m_form.BTnOutreport()->show();
    int approvalForms = 0;
    officeExports().approvalForm = [&](RichEdit* editor, const QString&, const TReportValues&) {
        EXPECT_NE(editor, nullptr);
        approvalForms++;
    };
    click(m_form.BTnOutreport());
    EXPECT_EQ(m_item.reportsWritten, 1);
    EXPECT_EQ(approvalForms, 1);
    EXPECT_TRUE(m_form.BTnOutreport()->isEnabled());
    EXPECT_FALSE(anyPreviewWindow());
}

TEST_F(KxFormTest, HookedEditsTakeDigitsAndAPointAndMarkTheItemModified) {
    m_form.edtL->clear();
    EXPECT_TRUE(m_item.Modified()) << "a change of a hooked edit";
    m_item.setModified(false);
    QTest::keyClicks(m_form.edtL, QStringLiteral("a-."));
    EXPECT_EQ(m_form.edtL->text(), QStringLiteral("."));
    EXPECT_TRUE(m_item.Modified());
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("输入数据不合法，请检查输入！")});
    m_messages.clear();
    QTest::keyClicks(m_form.edtL, QStringLiteral("5x"));
    EXPECT_EQ(m_form.edtL->text(), QStringLiteral(".5"));
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(m_form.edtL->maxLength(), 16);
}

TEST_F(KxFormTest, ANumericEditOutOfRangeKeepsTheFormOpenWithOneWarning) {
    m_form.edtQ->setText(QStringLiteral("31"));
    click(m_form.BtnOk());
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("请输入 1 (包含) 到 30 (包含) 之间的实数！")});
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(m_form.edtQ->HasError());

    m_messages.clear();
    m_form.edtQ->setText(QStringLiteral("30.004"));
    click(m_form.BtnOk());
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(m_form.isVisible());
}

TEST_F(KxFormTest, HookedNumericEditsLoseTheirOwnKeyHandlersAndKeepTheirFilter) {
    SampleForm form;
    int ownHandlerCalls = 0;
    form.edtQ->setOnKeyPress([&](TKxEdit&, QChar&) { ownHandlerCalls++; });
    form.CalcObj = &m_item;
    form.show();
    form.edtQ->clear();
    m_item.setModified(false);
    QTest::keyClicks(form.edtQ, QStringLiteral("1.2.a-5"));
    EXPECT_EQ(ownHandlerCalls, 0);
    EXPECT_EQ(form.edtQ->text(), QStringLiteral("1.25"));
    EXPECT_TRUE(m_item.Modified());
    EXPECT_EQ(form.edtQ->maxLength(), 16);
}

TEST_F(KxFormTest, ClosingIsRefusedOnceAfterAFailedConfirmation) {
    m_form.AllowClose = false;
    EXPECT_FALSE(m_form.close());
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(m_form.AllowClose);
    EXPECT_TRUE(m_form.close());
    EXPECT_FALSE(m_form.isVisible());
}

TEST(DeleteTempPictures, DeletesTheJpegPicturesNamedTmpOnly) {
    QTemporaryDir folder;
    const QStringList names{QStringLiteral("Tmp1.jpg"), QStringLiteral("aTmp.JPG"),
                            QStringLiteral("tmp2.jpg"), QStringLiteral("Tmp3.png"),
                            QStringLiteral("截面.jpg")};
    for (const QString& name : names) {
        writeFile(folder.filePath(name), "x");
    }
    DeleteTempPictures(folder.path() + u'/');
    QStringList left = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("Tmp3.png"), QStringLiteral("tmp2.jpg"),
                                 QStringLiteral("截面.jpg")}));
}

} // namespace
