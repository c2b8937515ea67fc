#include "output/office/ApprovalPlan.h"
#include "output/office/ParamSheetLayout.h"

#include <gtest/gtest.h>

using namespace tarvik;
using Action = ApprovalStep::Action;

namespace {

Trprecord item(const char* name, const char* text, bool passed = true) {
    return {QString::fromUtf8(name), QString::fromUtf8(text), uint8_t(passed ? 1 : 0)};
}

ApprovalStep text(int row, int column, const char* value) {
    return {Action::Text, row, column, QString::fromUtf8(value), 0};
}
ApprovalStep rich(int row, int column, const char* value) {
    return {Action::RichText, row, column, QString::fromUtf8(value), 0};
}
ApprovalStep merge(int row, int column, int toRow) {
    return {Action::MergeDown, row, column, {}, toRow};
}

} // namespace

TEST(ApprovalPlan, RecordNamesAreClassifiedAsTheFormReadsThem) {
    struct Case {
        const char* name;
        RecordRole role;
        int section;
    };
    const Case cases[] = {
        {"prj", RecordRole::Project, 0},
        {"BuWei", RecordRole::Part, 0}, // letter case does not matter
        {"PARA", RecordRole::Parameters, 0},
        {"material", RecordRole::Material, 0},
        {"img", RecordRole::Picture, 0},
        {"sgs", RecordRole::PassText, 0},
        {"1-0", RecordRole::SectionTitle, 1},
        {"15-0", RecordRole::SectionTitle, 15},
        {"16-0", RecordRole::SectionTitle, 0}, // beyond 15: a title that counts nowhere
        {"a-0", RecordRole::SectionTitle, 0},
        {"2-1", RecordRole::CheckItem, 2},
        {"2-10", RecordRole::CheckItem, 2},
        {"0-1", RecordRole::CheckItem, 0},
        {"1a-2", RecordRole::CheckItem, 0}, // no section number before the "-"
        {"x-1", RecordRole::Ignored, 0},    // does not start with a digit
        {"12", RecordRole::Ignored, 0},     // no "-"
        {"prj ", RecordRole::Ignored, 0},
        {"", RecordRole::Ignored, 0},
    };
    for (const Case& c : cases) {
        RecordName named = classifyRecord(QString::fromUtf8(c.name));
        EXPECT_EQ(named.role, c.role) << c.name;
        EXPECT_EQ(named.section, c.section) << c.name;
    }
}

TEST(ApprovalPlan, TwoSectionsWithOneAndThreeItems) {
    const TReportValues values = {
        item("prj", "某工程"),
        item("buwei", "钢筋支架"),
        item("para", "l=1.5m"),
        item("material", "Q235"),
        item("img", "/pictures/a.png"),
        item("1-0", "强度"),
        item("1-1", "σ=100"),
        item("2-0", "稳定"),
        item("2-1", "a"),
        item("2-2", "b", false),
        item("2-3", "c"),
    };
    ApprovalPlan plan = planApprovalForm(values, VerdictTexts{});
    EXPECT_EQ(plan.itemCount, 4);
    EXPECT_EQ(plan.rowsToAdd, 2);
    EXPECT_EQ(plan.sectionPass,
              (std::vector<ApprovalStep>{text(6, 1, "1"), text(6, 2, "强度"), merge(7, 1, 9),
                                         merge(7, 2, 9), text(7, 1, "2"), text(7, 2, "稳定")}));
    EXPECT_EQ(plan.recordPass, (std::vector<ApprovalStep>{
                                   text(1, 2, "某工程"),
                                   text(1, 4, "钢筋支架"),
                                   rich(2, 2, "l=1.5m"),
                                   rich(3, 2, "Q235"),
                                   {Action::Picture, 2, 4, QStringLiteral("/pictures/a.png"), 0},
                                   rich(6, 3, "σ=100"),
                                   text(6, 4, "符合要求"),
                                   rich(7, 3, "a"),
                                   text(7, 4, "符合要求"),
                                   rich(8, 3, "b"),
                                   text(8, 4, "不符合要求"),
                                   rich(9, 3, "c"),
                                   text(9, 4, "符合要求")}));
    // One failed item: the conclusion is the fail text, as rich text.
    EXPECT_EQ(plan.conclusion, (std::vector<ApprovalStep>{rich(10, 2, "不符合要求")}));
    EXPECT_EQ(plan.lastRow(), 10);
}

TEST(ApprovalPlan, ConclusionRowAndPassTexts) {
    struct Case {
        const char* what;
        TReportValues values;
        int rowsToAdd;
        std::vector<ApprovalStep> conclusion;
    };
    const Case cases[] = {
        {"no check item: no conclusion", {item("prj", "p"), item("1-0", "t")}, 0, {}},
        {"T = 1", {item("1-0", "t"), item("1-1", "a")}, 0, {text(8, 2, "符合要求")}},
        {"T = 2", {item("1-1", "a"), item("1-2", "b")}, 0, {text(8, 2, "符合要求")}},
        {"T = 3",
         {item("1-1", "a"), item("1-2", "b"), item("1-3", "c")},
         1,
         {text(9, 2, "符合要求")}},
        {"sgs before the items", {item("sgs", "满足"), item("1-1", "a")}, 0, {text(8, 2, "满足")}},
        {"sgs after the items still names the conclusion",
         {item("1-1", "a"), item("sgs", "满足")},
         0,
         {text(8, 2, "满足")}},
        {"a failed item outside 1 to 15 still fails the conclusion",
         {item("1-1", "a"), item("16-1", "b", false)},
         0,
         {rich(8, 2, "不符合要求")}},
    };
    for (const Case& c : cases) {
        ApprovalPlan plan = planApprovalForm(c.values, VerdictTexts{});
        EXPECT_EQ(plan.rowsToAdd, c.rowsToAdd) << c.what;
        EXPECT_EQ(plan.conclusion, c.conclusion) << c.what;
    }

    // "sgs" changes the pass text of the items after it only.
    ApprovalPlan plan =
        planApprovalForm({item("1-1", "a"), item("sgs", "满足"), item("1-2", "b")},
                         VerdictTexts{QStringLiteral("合格"), QStringLiteral("不合格")});
    EXPECT_EQ(plan.recordPass, (std::vector<ApprovalStep>{rich(6, 3, "a"), text(6, 4, "合格"),
                                                          rich(7, 3, "b"), text(7, 4, "满足")}));
}

TEST(ApprovalPlan, SectionsWithoutItemsGetNoNumberAndItemsFollowTheirSection) {
    // Section 2 has a title but no items; section 3 is listed before section 1.
    const TReportValues values = {
        item("1-0", "一"), item("2-0", "二"), item("3-0", "三"),
        item("3-1", "c"),  item("1-1", "a1"), item("1-2", "a2"),
    };
    ApprovalPlan plan = planApprovalForm(values, VerdictTexts{});
    EXPECT_EQ(plan.sectionPass,
              (std::vector<ApprovalStep>{merge(6, 1, 7), merge(6, 2, 7), text(6, 1, "1"),
                                         text(6, 2, "一"), text(8, 1, "2"), text(8, 2, "三")}));
    EXPECT_EQ(plan.recordPass,
              (std::vector<ApprovalStep>{rich(8, 3, "c"), text(8, 4, "符合要求"), rich(6, 3, "a1"),
                                         text(6, 4, "符合要求"), rich(7, 3, "a2"),
                                         text(7, 4, "符合要求")}));
}

TEST(ParamSheetLayout, GroupsGetHeadersAndTwoParametersARow) {
    using Role = ParamSheetCell::Role;
    struct Cell {
        Role role;
        int row;
        int column;
        QString value;
    };
    auto cellsOf = [](const ParamSheetLayout& layout) {
        std::vector<Cell> cells;
        for (const ParamSheetCell& c : layout.cells) {
            cells.push_back({c.role, c.row, c.column, c.value.toText()});
        }
        return cells;
    };
    auto expectCells = [](const std::vector<Cell>& got, const std::vector<Cell>& want,
                          const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].role, want[i].role) << what << " " << i;
            EXPECT_EQ(got[i].row, want[i].row) << what << " " << i;
            EXPECT_EQ(got[i].column, want[i].column) << what << " " << i;
            EXPECT_EQ(got[i].value, want[i].value) << what << " " << i;
        }
    };

    // Three entries of kind 0 and none of kind 1: one header, rows 4 and 5.
    TMyList table;
    table.Add(QStringLiteral("a"), 1, QStringLiteral("A"), 0);
    table.Add(QStringLiteral("b"), 2.5, QStringLiteral("B"), 0);
    table.Add(QStringLiteral("c"), QStringLiteral("x"), QStringLiteral("C"), 0);
    ParamSheetLayout layout = layoutParamSheet(table);
    expectCells(cellsOf(layout),
                {{Role::GroupHeader, 3, 1, QStringLiteral("一、基本参数")},
                 {Role::Caption, 4, 1, "A"},
                 {Role::Value, 4, 2, "1"},
                 {Role::Caption, 4, 3, "B"},
                 {Role::Value, 4, 4, "2.5"},
                 {Role::Caption, 5, 1, "C"},
                 {Role::Value, 5, 2, "x"}},
                "one group");
    EXPECT_EQ(layout.headerRows, std::vector<int>{3});
    EXPECT_EQ(layout.lastRow, 5);

    // Kind 1 entries listed first still come second; two entries of one name both show.
    TMyList mixed;
    mixed.Add(QStringLiteral("s"), 1, QStringLiteral("S"), 1);
    mixed.Add(QStringLiteral("a"), 2, QStringLiteral("A1"), 0);
    mixed.Add(QStringLiteral("a"), 3, QStringLiteral("A2"), 0);
    mixed.Add(QStringLiteral("z"), 4, QStringLiteral("Z"), 7); // a kind no group shows
    layout = layoutParamSheet(mixed);
    expectCells(cellsOf(layout),
                {{Role::GroupHeader, 3, 1, QStringLiteral("一、基本参数")},
                 {Role::Caption, 4, 1, "A1"},
                 {Role::Value, 4, 2, "2"},
                 {Role::Caption, 4, 3, "A2"},
                 {Role::Value, 4, 4, "3"},
                 {Role::GroupHeader, 5, 1, QStringLiteral("二、基本参数")},
                 {Role::Caption, 6, 1, "S"},
                 {Role::Value, 6, 2, "1"}},
                "two groups");
    EXPECT_EQ(layout.headerRows, (std::vector<int>{3, 5}));

    EXPECT_EQ(layoutParamSheet(TMyList{}).lastRow, 2);
}
