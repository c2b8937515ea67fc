#include "ProjectInfo.h"

namespace tarvik {
namespace {

TProjectInfo g_info{};
TProjectInfoProc g_callback = nullptr;

} // namespace

TProjectInfo& projectInfo() {
    return g_info;
}
void resetProjectInfo() {
    g_info = TProjectInfo{};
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
    }
}

} // namespace tarvik
