// What the approval form puts where, worked out from the report values alone, so that filling
// the word-processor table only follows the steps. Rows and columns count from 1 as the word
// processor counts them: a horizontally merged cell is one column.
#pragma once

#include "framework/ReportValue.h"

#include <QString>

#include <vector>

namespace tarvik {

// The first check-item row of the template and the conclusion row of an unextended template.
constexpr int kFirstItemRow = 6;
constexpr int kTemplateConclusionRow = 8;
constexpr int kTemplateItemRows = kTemplateConclusionRow - kFirstItemRow;
constexpr int kMaxSection = 15;

// What a report value's name makes of it (names compare without regard to letter case).
enum class RecordRole {
    Project,      // "prj"
    Part,         // "buwei"
    Parameters,   // "para"
    Material,     // "material"
    Picture,      // "img": the value names a picture file
    PassText,     // "sgs": the pass text from this record on
    SectionTitle, // holds "-0", e.g. "1-0"
    CheckItem,    // starts with a digit and holds "-" but not "-0", e.g. "1-2"
    Ignored,
};

struct RecordName {
    RecordRole role = RecordRole::Ignored;
    int section = 0; // 1 to 15 for titles and items that count; 0 otherwise
};

RecordName classifyRecord(const QString& name);

struct VerdictTexts {
    QString pass = QStringLiteral("符合要求");
    QString fail = QStringLiteral("不符合要求");
};

struct ApprovalStep {
    enum class Action {
        MergeDown, // merge (row, column) with (toRow, column)
        Text,      // the cell's text becomes value
        RichText,  // value, with its markup, replaces the cell's content
        Picture,   // the picture file value goes into the cell, when the file exists
    };
    Action action = Action::Text;
    int row = 0;
    int column = 0;
    QString value;
    int toRow = 0;

    bool operator==(const ApprovalStep&) const = default;
};

struct ApprovalPlan {
    int itemCount = 0;                     // check items that get a row
    int rowsToAdd = 0;                     // rows inserted at the first check-item row
    std::vector<ApprovalStep> sectionPass; // section numbers, titles and their merges
    std::vector<ApprovalStep> recordPass;  // header cells and check items, in list order
    std::vector<ApprovalStep> conclusion;  // none when there is no check item
    // The last row and the widest column the steps address in the table once rows are added.
    int lastRow() const;
};

// Sections are numbered 1, 2, ... in the order of their section numbers, counting only those
// that have check items; each check item goes to its section's rows, whatever the order the
// report listed it in. A check item whose section number is outside 1 to 15 gets no row, but
// its failure still fails the conclusion: a failed check is never reported as passed.
ApprovalPlan planApprovalForm(const TReportValues& values, const VerdictTexts& verdicts);

} // namespace tarvik
