#include "DeveloperTools.h"

#include "Boundary.h"
#include "KxObjBinding.h"

#include "forms/FormScreenshots.h"
#include "modules/ItemFactory.h"
#include "output/preview/OutputFile.h"
#include "output/preview/ReportPreview.h"
#include "platform/Error.h"
#include "platform/QtDialogs.h"
#include "platform/Screenshots.h"

namespace tarvik {

namespace {

// The preview as a user first meets it: a rebar support's report from its defaults.
std::unique_ptr<QWidget> makeSamplePreview() {
    auto window = std::make_unique<Tfm_outputfile>();
    std::unique_ptr<TKxObj> item = CreateModuleItem(ItemKind::SteelBracket);
    item->setCaption(QStringLiteral("钢筋支架"));
    item->LoadDefaults();
    writeReportInto(*item, *window);
    window->resize(1024, 720);
    return window;
}

} // namespace

void registerWindowScreenshots() {
    registerFormScreenshots();
    registerScreenshotWindow(QStringLiteral("Tfm_outputfile"), &makeSamplePreview);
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
            TKxObj* calcObj = KxObjBinding::itemOf(item);
            if (!calcObj) {
                return TARVIK_E_POINTER;
            }
            if (!windowsCanBeShown()) {
                return TARVIK_E_NO_DISPLAY;
            }
            tarvik::PreviewReport(*calcObj);
            return TARVIK_S_OK;
        },
        TARVIK_E_FAIL);
}

int32_t TarvikTools::CanShowWindows() {
    return guarded(
        "ITarvikTools.CanShowWindows",
        [] { return windowsCanBeShown() ? TARVIK_S_OK : TARVIK_E_NO_DISPLAY; }, TARVIK_E_FAIL);
}

} // namespace tarvik
