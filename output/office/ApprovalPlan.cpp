#include "ApprovalPlan.h"

#include <algorithm>
#include <array>

namespace tarvik {
namespace {

// The section number before the first "-": 1 to 15, or 0 when it is anything else.
int sectionNumber(const QString& name) {
    bool ok = false;
    int number = name.left(name.indexOf(QLatin1Char('-'))).toInt(&ok, 10);
    return ok && number >= 1 && number <= kMaxSection ? number : 0;
}

} // namespace

RecordName classifyRecord(const QString& name) {
    struct Named {
        const char* name;
        RecordRole role;
    };
    static const Named kNamed[] = {
        {"prj", RecordRole::Project},     {"buwei", RecordRole::Part},
        {"para", RecordRole::Parameters}, {"material", RecordRole::Material},
        {"img", RecordRole::Picture},     {"sgs", RecordRole::PassText},
    };
    for (const Named& named : kNamed) {
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            return {named.role, 0};
        }
    }
    const bool startsWithDigit =
        !name.isEmpty() && name[0] >= QLatin1Char('0') && name[0] <= QLatin1Char('9');
    const int section = startsWithDigit ? sectionNumber(name) : 0;
    if (name.contains(QLatin1String("-0"))) {
        return {RecordRole::SectionTitle, section};
    }
    if (startsWithDigit && name.contains(QLatin1Char('-'))) {
        return {RecordRole::CheckItem, section};
    }
    return {};
}

int ApprovalPlan::lastRow() const {
    int last = 0;
    for (const auto* steps : {&sectionPass, &recordPass, &conclusion}) {
        for (const ApprovalStep& step : *steps) {
            last = std::max({last, step.row, step.toRow});
        }
    }
    return last;
}

ApprovalPlan planApprovalForm(const TReportValues& values, const VerdictTexts& verdicts) {
    using Action = ApprovalStep::Action;
    ApprovalPlan plan;

    std::array<int, kMaxSection + 1> itemsOf{};
    std::array<const QString*, kMaxSection + 1> titleOf{};
    for (const Trprecord& record : values) {
        RecordName named = classifyRecord(record.name);
        if (named.role == RecordRole::CheckItem && named.section > 0) {
            ++itemsOf[named.section];
            ++plan.itemCount;
        } else if (named.role == RecordRole::SectionTitle && named.section > 0 &&
                   !titleOf[named.section]) {
            titleOf[named.section] = &record.value;
        }
    }
    plan.rowsToAdd = std::max(0, plan.itemCount - kTemplateItemRows);

    // Section pass; firstRowOf remembers where each section's items go.
    std::array<int, kMaxSection + 1> firstRowOf{};
    int row = kFirstItemRow;
    int displayed = 0;
    for (int section = 1; section <= kMaxSection; ++section) {
        const int count = itemsOf[section];
        if (count == 0) {
            continue;
        }
        ++displayed;
        firstRowOf[section] = row;
        if (count > 1) {
            for (int column : {1, 2}) {
                plan.sectionPass.push_back({Action::MergeDown, row, column, {}, row + count - 1});
            }
        }
        plan.sectionPass.push_back({Action::Text, row, 1, QString::number(displayed), 0});
        if (titleOf[section]) {
            plan.sectionPass.push_back({Action::Text, row, 2, *titleOf[section], 0});
        }
        row += count;
    }

    // Record pass.
    QString passText = verdicts.pass;
    bool allPassed = true;
    std::array<int, kMaxSection + 1> placedOf{};
    for (const Trprecord& record : values) {
        RecordName named = classifyRecord(record.name);
        switch (named.role) {
        case RecordRole::Project:
            plan.recordPass.push_back({Action::Text, 1, 2, record.value, 0});
            break;
        case RecordRole::Part:
            plan.recordPass.push_back({Action::Text, 1, 4, record.value, 0});
            break;
        case RecordRole::Parameters:
            plan.recordPass.push_back({Action::RichText, 2, 2, record.value, 0});
            break;
        case RecordRole::Material:
            plan.recordPass.push_back({Action::RichText, 3, 2, record.value, 0});
            break;
        case RecordRole::Picture:
            plan.recordPass.push_back({Action::Picture, 2, 4, record.value, 0});
            break;
        case RecordRole::PassText:
            passText = record.value;
            break;
        case RecordRole::CheckItem: {
            const bool passed = record.flag != 0;
            allPassed = allPassed && passed;
            if (named.section == 0) {
                break;
            }
            const int itemRow = firstRowOf[named.section] + placedOf[named.section]++;
            plan.recordPass.push_back({Action::RichText, itemRow, 3, record.value, 0});
            plan.recordPass.push_back(
                {Action::Text, itemRow, 4, passed ? passText : verdicts.fail, 0});
            break;
        }
        case RecordRole::SectionTitle:
        case RecordRole::Ignored:
            break;
        }
    }

    if (plan.itemCount > 0) {
        const int conclusionRow =
            plan.itemCount < 3 ? kTemplateConclusionRow : plan.itemCount + kFirstItemRow;
        plan.conclusion.push_back(
            allPassed ? ApprovalStep{Action::Text, conclusionRow, 2, passText, 0}
                      : ApprovalStep{Action::RichText, conclusionRow, 2, verdicts.fail, 0});
    }
    return plan;
}

} // namespace tarvik
