// The numbers the word processor's automation interface takes as arguments, named once.
#pragma once

namespace tarvik::word {

// Units of HomeKey, EndKey, MoveEnd and Delete.
constexpr int kUnitCharacter = 1;
constexpr int kUnitParagraph = 4;
constexpr int kUnitLine = 5;
constexpr int kUnitStory = 6; // the whole text of the document

// Collapse directions.
constexpr int kCollapseEnd = 0;
constexpr int kCollapseStart = 1;

// InsertBreak types.
constexpr int kSectionBreakNextPage = 2;
constexpr int kPageBreak = 7;

// Execute's replace argument.
constexpr int kReplaceNone = 0;
constexpr int kReplaceOne = 1;
constexpr int kReplaceAll = 2;

// Paragraph alignments.
constexpr int kAlignLeft = 0;
constexpr int kAlignCenter = 1;
constexpr int kAlignRight = 2;
constexpr int kAlignJustify = 3;

// View.SeekView: where the selection works, the main text or the page header or footer.
constexpr int kSeekMainDocument = 0;
constexpr int kSeekCurrentPageHeader = 9;
constexpr int kSeekCurrentPageFooter = 10;

// Outline level of body text (levels 1 to 9 are headings).
constexpr int kOutlineLevelBodyText = 10;

// Built-in styles: the name of the normal style and the constants of headings 1 to 3.
inline constexpr char16_t kStyleNormalName[] = u"正文";
constexpr int kStyleNormal = -1;
constexpr int kStyleHeading1 = -2;
constexpr int kStyleHeading2 = -3;
constexpr int kStyleHeading3 = -4;

// Tab leaders of a table of contents.
constexpr int kTabLeaderSpaces = 0;
constexpr int kTabLeaderDots = 1;
constexpr int kTabLeaderDashes = 2;
constexpr int kTabLeaderLines = 3;

// TablesOfContents.Format: the document's own template.
constexpr int kTocTemplate = 0;

} // namespace tarvik::word
