#include "ExcelApplication.h"

#include "platform/Error.h"

namespace tarvik::excel {

struct SheetModel {};
struct WorkbookModel {};
struct ApplicationModel {};

namespace {
[[noreturn]] void notYet() {
    throw Error(QStringLiteral("The spreadsheet stand-in is not ready yet"));
}
} // namespace

unsigned paletteColor(int colorIndex) {
    notYet();
}

Application::Application() = default;
Application::~Application() = default;

QString Font::Name() const {
    notYet();
}

void Font::SetName(const QString& name) {
    notYet();
}

double Font::Size() const {
    notYet();
}

void Font::SetSize(double points) {
    notYet();
}

bool Font::Bold() const {
    notYet();
}

void Font::SetBold(bool bold) {
    notYet();
}

bool Font::Superscript() const {
    notYet();
}

void Font::SetSuperscript(bool on) {
    notYet();
}

bool Font::Subscript() const {
    notYet();
}

void Font::SetSubscript(bool on) {
    notYet();
}

excel::Font Characters::Font() const {
    notYet();
}

int Interior::ColorIndex() const {
    notYet();
}

void Interior::SetColorIndex(int colorIndex) {
    notYet();
}

int Border::LineStyle() const {
    notYet();
}

void Border::SetLineStyle(int lineStyle) {
    notYet();
}

int Border::Weight() const {
    notYet();
}

void Border::SetWeight(int weight) {
    notYet();
}

int Range::Row() const {
    notYet();
}

int Range::Column() const {
    notYet();
}

int Range::RowsCount() const {
    notYet();
}

int Range::ColumnsCount() const {
    notYet();
}

Variant Range::Value() const {
    notYet();
}

void Range::SetValue(const Variant& value) {
    notYet();
}

QString Range::Text() const {
    notYet();
}

void Range::Merge() {
    notYet();
}

excel::Font Range::Font() const {
    notYet();
}

excel::Characters Range::Characters(int start, int length) const {
    notYet();
}

excel::Interior Range::Interior() const {
    notYet();
}

excel::Border Range::Borders(int index) const {
    notYet();
}

int Range::HorizontalAlignment() const {
    notYet();
}

void Range::SetHorizontalAlignment(int alignment) {
    notYet();
}

bool Range::WrapText() const {
    notYet();
}

void Range::SetWrapText(bool wrap) {
    notYet();
}

excel::Font Row::Font() const {
    notYet();
}

double Column::ColumnWidth() const {
    notYet();
}

void Column::SetColumnWidth(double characters) {
    notYet();
}

double PageSetup::LeftMargin() const {
    notYet();
}

void PageSetup::SetLeftMargin(double points) {
    notYet();
}

double PageSetup::RightMargin() const {
    notYet();
}

void PageSetup::SetRightMargin(double points) {
    notYet();
}

double PageSetup::TopMargin() const {
    notYet();
}

void PageSetup::SetTopMargin(double points) {
    notYet();
}

double PageSetup::BottomMargin() const {
    notYet();
}

void PageSetup::SetBottomMargin(double points) {
    notYet();
}

QString Worksheet::Name() const {
    notYet();
}

void Worksheet::SetName(const QString& name) {
    notYet();
}

void Worksheet::Activate() {
    notYet();
}

excel::Range Worksheet::Cells(int row, int column) const {
    notYet();
}

excel::Range Worksheet::Range(const QString& reference) const {
    notYet();
}

excel::Range Worksheet::Range(const excel::Range& first, const excel::Range& last) const {
    notYet();
}

excel::Row Worksheet::Rows(int row) const {
    notYet();
}

excel::Column Worksheet::Columns(int column) const {
    notYet();
}

excel::PageSetup Worksheet::PageSetup() const {
    notYet();
}

excel::Range Worksheet::UsedRange() const {
    notYet();
}

excel::Worksheet Workbook::Worksheets(int index) const {
    notYet();
}

int Workbook::WorksheetsCount() const {
    notYet();
}

excel::Worksheet Workbook::ActiveSheet() const {
    notYet();
}

QString Workbook::Title() const {
    notYet();
}

void Workbook::SetTitle(const QString& title) {
    notYet();
}

excel::Workbook Workbooks::Add() {
    notYet();
}

int Workbooks::Count() const {
    notYet();
}

bool Application::Visible() const {
    notYet();
}

void Application::SetVisible(bool visible) {
    notYet();
}

excel::Workbooks Application::Workbooks() {
    notYet();
}

excel::Workbook Application::ActiveWorkbook() const {
    notYet();
}

excel::Worksheet Application::ActiveSheet() const {
    notYet();
}

excel::Worksheet Application::Worksheets(int index) const {
    notYet();
}

} // namespace tarvik::excel