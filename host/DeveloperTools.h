// The developer's tools of tarvik_tools.h: screenshots of every window, a report shown in the
// preview window, and an item's office documents written to files of the caller's choosing. The
// manager answers them through QueryInterface.
#pragma once

#include <tarvik/tarvik_tools.h>

namespace tarvik {

class TarvikTools final : public ITarvikTools {
public:
    int32_t QueryInterface(const TGuid* iid, void** object) override;
    int32_t AddRef() override { return -1; }
    int32_t Release() override { return -1; }
    int32_t RenderScreenshots(const char* folderUtf8) override;
    int32_t PreviewReport(IKxObj* item) override;
    int32_t CanShowWindows() override;
    int32_t WriteParamSheet(IKxObj* item, const char* fileUtf8) override;
    int32_t WriteApprovalForm(IKxObj* item, const char* fileUtf8) override;
    int32_t WriteScheme(IKxObj* item, const char* fileUtf8) override;
};

// Registers every window of the plug-in with the screenshot registry; each layer that has
// windows adds its registration here.
void registerWindowScreenshots();

} // namespace tarvik
