// The project-information dialog: what it shows is what it gives back, field by field, and a
// number it cannot read keeps it open.
#include "tools/desk/ProjectInfoDialog.h"

#include "WindowTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::desk;
using namespace tarvik::test;

namespace {

QJsonObject sampleInfo() {
    QFile file(QStringLiteral(TARVIK_SAMPLE_INFO));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST(ProjectInfoDialog, GivesBackEveryFieldItShowsUnchanged) {
    QJsonObject info = sampleInfo();
    ASSERT_EQ(info.size(), 18);
    // Every field a value of its own, so that two fields swapped or read from one control show;
    // and numbers with all their digits.
    info[QStringLiteral("includeInReport")] = false;
    info[QStringLiteral("buildingHeight")] = 0.1 + 0.2;
    info[QStringLiteral("constructionPeriod")] = 1e-7;
    info[QStringLiteral("storeysBelowGround")] = -3;
    info[QStringLiteral("description")] = QStringLiteral("第一行\n第二行");
    // A field this program does not know survives the edit.
    info[QStringLiteral("laterField")] = QStringLiteral("x");
    TProjectInfoDialog dialog;
    dialog.setInfo(info);
    EXPECT_EQ(dialog.info(), info);
}

TEST(ProjectInfoDialog, AFieldTheFileLacksShowsEmptyAndTheBoxTicked) {
    TProjectInfoDialog dialog;
    dialog.setInfo(QJsonObject{});
    QJsonObject shown = dialog.info();
    EXPECT_EQ(shown.value(QStringLiteral("projectName")).toString(), QString());
    EXPECT_EQ(shown.value(QStringLiteral("totalFloorArea")).toDouble(), 0.0);
    EXPECT_TRUE(shown.value(QStringLiteral("includeInReport")).toBool());
}

TEST(ProjectInfoDialog, ANumberItCannotReadIsNamedAndKeepsTheDialogOpen) {
    ScriptedMessageService messages;
    ServiceScope scope(&messages);
    TProjectInfoDialog dialog;
    dialog.setInfo(sampleInfo());
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"79.8", true},  // as the file holds it
        {" 80 ", true},  // blanks around a number are no fault
        {"abc", false},  //
        {"79,8", false}, // a decimal comma is not read as a point: the value would change
        {"", false},     // an empty field is no number
        {"inf", false},  // nor is infinity, which no report could print
    };
    for (const auto& c : cases) {
        messages.clear();
        dialog.setResult(QDialog::Rejected);
        dialog.findChild<QLineEdit*>(QStringLiteral("edtBuildingHeight"))
            ->setText(QString::fromUtf8(c.typed));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(messages.shown().empty()) << c.typed;
        } else {
            ASSERT_EQ(messages.shown().size(), 1u) << c.typed;
            EXPECT_EQ(messages.shown()[0].text, QStringLiteral("建筑高度(m)必须是数字。"));
        }
    }
}
