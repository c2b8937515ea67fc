#include "ProjectInfo.h"

#include <QByteArray>

#include <array>

namespace tarvik {
namespace {

constexpr const char* TProjectInfo::*kTextFields[] = {
    &TProjectInfo::ProjectName,
    &TProjectInfo::ProjectManager,
    &TProjectInfo::TechnicalLead,
    &TProjectInfo::StructureType,
    &TProjectInfo::ConstructionCompany,
    &TProjectInfo::ConstructionSite,
    &TProjectInfo::Investor,
    &TProjectInfo::DesignInstitute,
    &TProjectInfo::SupervisingCompany,
    &TProjectInfo::GeologicalSurvey,
    &TProjectInfo::ProjectDescription,
};
constexpr size_t kTextFieldCount = std::size(kTextFields);

TProjectInfo g_info{};
TProjectInfoProc g_callback = nullptr;
EditorInfoProc g_editorCallback = nullptr;
// The texts g_info points to. The host may free its own texts as soon as its callback has
// returned, and a later report (after the callback was cleared, or filled only some fields)
// still reads the record.
std::array<QByteArray, kTextFieldCount> g_texts;

void keepOwnTexts() {
    // A field the host left alone still points into g_texts: copy everything before replacing.
    std::array<QByteArray, kTextFieldCount> copies;
    for (size_t i = 0; i < kTextFieldCount; ++i) {
        const char* text = g_info.*kTextFields[i];
        copies[i] = QByteArray(text ? text : "");
    }
    g_texts = std::move(copies);
    for (size_t i = 0; i < kTextFieldCount; ++i) {
        g_info.*kTextFields[i] = g_texts[i].constData();
    }
}

} // namespace

TProjectInfo& projectInfo() {
    return g_info;
}
void resetProjectInfo() {
    g_info = TProjectInfo{};
    g_texts = {};
}
void setProjectInfoCallback(TProjectInfoProc callback) {
    g_callback = callback;
}
TProjectInfoProc projectInfoCallback() {
    return g_callback;
}

void fillProjectInfo() {
    if (g_callback) {
        g_callback(&g_info);
        keepOwnTexts();
    }
}

void setEditorInfoCallback(EditorInfoProc callback) {
    g_editorCallback = callback;
}
EditorInfoProc editorInfoCallback() {
    return g_editorCallback;
}
void writeProjectInfoThroughHost(QTextDocument& editor) {
    if (g_editorCallback) {
        g_editorCallback(&editor);
    }
}

} // namespace tarvik
