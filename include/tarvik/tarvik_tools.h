/*
 * tarvik_tools.h — tools for developers and reviewers, reached through the project manager.
 *
 * These calls are not part of what a host needs to serve its users (that is tarvik.h alone);
 * they let a developer's host show what the plug-in's windows look like. A host asks the
 * manager for them:
 *
 *     ITarvikTools* tools = nullptr;
 *     if (manager->QueryInterface(&IID_ITarvikTools, (void**)&tools) == TARVIK_S_OK) ...
 *
 * A plug-in built without the tools answers TARVIK_E_NOINTERFACE and leaves tools null.
 * The calling rules of tarvik.h hold here too: one thread, no exception leaves the plug-in,
 * failures go to the host window given to GetPrjMgr, and the interface is not reference
 * counted (AddRef and Release return -1). The tools object lives as long as the manager.
 * The slot order of ITarvikTools is fixed; new operations are only ever appended.
 */
#ifndef TARVIK_TARVIK_TOOLS_H
#define TARVIK_TARVIK_TOOLS_H

#include <tarvik/tarvik_common.h>

extern "C" {

/* {5B5E3738-5494-4D23-9FC2-24513561F8AF} */
static const TGuid IID_ITarvikTools = {
    0x5B5E3738u, 0x5494u, 0x4D23u, {0x9F, 0xC2, 0x24, 0x51, 0x35, 0x61, 0xF8, 0xAF}};

#define TARVIK_E_NOTIMPL ((int32_t)0x80004001u)
#define TARVIK_E_FAIL ((int32_t)0x80004005u)
/* No window can be shown: the plug-in runs offscreen, or tied to no host window. */
#define TARVIK_E_NO_DISPLAY ((int32_t)0x80040001u)

} /* extern "C" */

struct ITarvikTools {
    /* slot 0: answers IID_ITarvikTools and IID_IBaseInterface. */
    virtual int32_t QueryInterface(const TGuid* iid, void** object) = 0;
    virtual int32_t AddRef() = 0;  /* slot 1: -1 */
    virtual int32_t Release() = 0; /* slot 2: -1 */
    /*
     * slot 3: draws every window of the plug-in, filled with sample content, into a PNG file
     * named after the window ("Tform_picture01.png", ...) in the folder folderUtf8 (UTF-8, not
     * code page 936, as it is a path of the developer's machine), which is made when missing.
     * Windows are drawn without being shown, so no display is needed. Existing files of those
     * names are replaced. Returns the number of files written; -1 when folderUtf8 is null or
     * empty, the folder cannot be made, or the plug-in has no widget application. A window
     * that cannot be drawn is reported to the host window and left out of the count.
     */
    virtual int32_t RenderScreenshots(const char* folderUtf8) = 0;
    /*
     * slot 4: writes item's report into the report preview window and shows it modally,
     * returning when the person closes it. TARVIK_S_OK then; TARVIK_E_POINTER for a null item
     * or an object the plug-in did not make; TARVIK_E_NO_DISPLAY when no window can be shown
     * (nothing is written); TARVIK_E_NOTIMPL when this build has no preview window;
     * TARVIK_E_FAIL when the report or the window failed (reported to the host window).
     */
    virtual int32_t PreviewReport(IKxObj* item) = 0;
    /*
     * slot 5: whether the plug-in's windows can be seen and answered by a person:
     * TARVIK_S_OK, or TARVIK_E_NO_DISPLAY when they cannot (IPrjMgr::EditItem then opens no
     * form and returns at once, as if the form were closed unchanged). A host asks before an
     * edit it cannot let wait for nobody.
     */
    virtual int32_t CanShowWindows() = 0;
    /*
     * slot 6: writes item's parameter sheet (its parameter table filled from the item first)
     * into the file fileUtf8 (UTF-8 path of the developer's machine; an .xlsx workbook),
     * replacing a file of that name, without showing it. TARVIK_S_OK when the file was
     * written; TARVIK_E_POINTER for a null item, an object the plug-in did not make, or a null
     * or empty file name; TARVIK_E_FAIL when it was not written (the reason is shown as the
     * plug-in's message, or reported to the host window).
     */
    virtual int32_t WriteParamSheet(IKxObj* item, const char* fileUtf8) = 0;
    /*
     * slot 7: writes item's approval form (its report is written first, unseen, for the values
     * the form takes) into the file fileUtf8 as the file's extension says: .rtf, .pdf or .odt.
     * Results as for slot 6.
     */
    virtual int32_t WriteApprovalForm(IKxObj* item, const char* fileUtf8) = 0;
    /*
     * slot 8: writes the construction scheme of a rebar-support item (cover, contents, the
     * chapters from the scheme folder's templates and the item's report as the last chapter),
     * as its scheme button does, into the file fileUtf8 as the file's extension says: .rtf,
     * .pdf or .odt. Results as for slot 6; an item of another type gives TARVIK_E_FAIL.
     */
    virtual int32_t WriteScheme(IKxObj* item, const char* fileUtf8) = 0;
};

#endif /* TARVIK_TARVIK_TOOLS_H */
