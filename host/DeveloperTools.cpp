#include "DeveloperTools.h"

#include "Boundary.h"
#include "KxObjBinding.h"

#include "forms/FormScreenshots.h"
#include "platform/Error.h"
#include "platform/QtDialogs.h"
#include "platform/Screenshots.h"

namespace tarvik {

void registerWindowScreenshots() {
    registerFormScreenshots();
}

int32_t TarvikTools::QueryInterface(const TGuid* iid, void** object) {
    return guarded(
        "ITarvikTools.QueryInterface",
        [&] {
            return answerQuery(iid, object,
                               {{IID_ITarvikTools, static_cast<ITarvikTools*>(this)},
                                {IID_IBaseInterface, static_cast<ITarvikTools*>(this)}});
        },
        TARVIK_E_NOINTERFACE);
}

int32_t TarvikTools::RenderScreenshots(const char* folderUtf8) {
    return guarded(
        "ITarvikTools.RenderScreenshots",
        [&]() -> int32_t {
            if (!folderUtf8 || !*folderUtf8) {
                throw Error(QStringLiteral("RenderScreenshots was given no folder"));
            }
            registerWindowScreenshots();
            return renderScreenshots(QString::fromUtf8(folderUtf8));
        },
        -1);
}

int32_t TarvikTools::PreviewReport(IKxObj* item) {
    return guarded(
        "ITarvikTools.PreviewReport",
        [&]() -> int32_t {
            if (!KxObjBinding::itemOf(item)) {
                return TARVIK_E_POINTER;
            }
            if (!windowsCanBeShown()) {
                return TARVIK_E_NO_DISPLAY;
            }
            // This build has no preview window yet.
            return TARVIK_E_NOTIMPL;
        },
        TARVIK_E_FAIL);
}

} // namespace tarvik
