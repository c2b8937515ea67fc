#include "DeveloperTools.h"

#include "Boundary.h"
#include "KxObjBinding.h"

#include "forms/FormScreenshots.h"
#include "forms/KxForm.h"
#include "forms/ModuleForm.h"
#include "forms/SteelBracketForm.h"
#include "modules/ItemFactory.h"
#include "modules/SteelBracket.h"
#include "output/preview/OutputFile.h"
#include "output/preview/ReportPreview.h"
#include "output/util/TypeIds.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/FileStamp.h"
#include "platform/QtDialogs.h"
#include "platform/RichEdit.h"
#include "platform/Screenshots.h"
#include "platform/office/OfficeHandOff.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>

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

// The form's buttons hand the controls to the item before making a document, and some fields
// only the form writes (the section and model captions of a rebar support are read from its
// lists). A document made without a window passes through the item's form the same way,
// unseen: the form reads the item as on opening and writes it back.
void passThroughForm(TKxObj& item) {
    const std::optional<ItemKind> kind = typeIds().kindOf(item.TypeId());
    std::unique_ptr<ModuleForm> form = kind ? CreateModuleForm(*kind) : nullptr;
    if (!form) {
        return;
    }
    form->setCalcObj(&item);
    form->showModal([](TFm_KxForm& shown) {
        QShowEvent opening;
        QCoreApplication::sendEvent(&shown, &opening);
        shown.FormToObject();
    });
    form->setCalcObj(nullptr);
}

// Runs make with the next office document aimed at the file; whether the file was written.
int32_t writeOfficeFile(const char* operation, IKxObj* item, const char* fileUtf8,
                        void (*make)(TKxObj&)) {
    return guarded(
        operation,
        [&]() -> int32_t {
            TKxObj* calcObj = KxObjBinding::itemOf(item);
            if (!calcObj || !fileUtf8 || !*fileUtf8) {
                return TARVIK_E_POINTER;
            }
            const QString path = QFileInfo(QString::fromUtf8(fileUtf8)).absoluteFilePath();
            const FileStamp before = fileStamp(path);
            aimNextOfficeDocument(path);
            // An aim the document never took must not catch the next one.
            struct ClearAim {
                ~ClearAim() { aimNextOfficeDocument(QString()); }
            } clearAim;
            make(*calcObj);
            // A document is saved by replacing the file, so a written one has a new stamp.
            const FileStamp after = fileStamp(path);
            return after.exists && after != before ? TARVIK_S_OK : TARVIK_E_FAIL;
        },
        TARVIK_E_FAIL);
}

} // namespace

void registerWindowScreenshots() {
    registerFormScreenshots();
    registerScreenshotWindow(QStringLiteral("Tfm_outputfile"), &makeSamplePreview);
    registerScreenshotWindow(QStringLiteral("Tfm_outputfile_early"), [] {
        ScopedEdition early(Edition::Early);
        return makeSamplePreview();
    });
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

int32_t TarvikTools::WriteParamSheet(IKxObj* item, const char* fileUtf8) {
    return writeOfficeFile("ITarvikTools.WriteParamSheet", item, fileUtf8, [](TKxObj& calcObj) {
        passThroughForm(calcObj);
        calcObj.FillParamTable();
        calcObj.ExportParamSheet(nullptr);
    });
}

int32_t TarvikTools::WriteApprovalForm(IKxObj* item, const char* fileUtf8) {
    return writeOfficeFile("ITarvikTools.WriteApprovalForm", item, fileUtf8, [](TKxObj& calcObj) {
        passThroughForm(calcObj);
        QTextDocument report;
        RichEdit reportEditor(report);
        calcObj.WriteReport(&reportEditor);
        QTextDocument cells;
        RichEdit cellEditor(cells);
        calcObj.MakeApprovalForm(&cellEditor);
    });
}

int32_t TarvikTools::WriteScheme(IKxObj* item, const char* fileUtf8) {
    return writeOfficeFile("ITarvikTools.WriteScheme", item, fileUtf8, [](TKxObj& calcObj) {
        if (!qobject_cast<TSteelBracket*>(&calcObj)) {
            throw Error(QStringLiteral("Only a rebar support has a construction scheme"));
        }
        // The scheme button of the item's form, unseen: the same checks, messages and steps.
        TFm_SteelBracket form;
        form.CalcObj = &calcObj;
        form.ObjectToForm();
        form.btnScheme()->click();
    });
}

} // namespace tarvik
