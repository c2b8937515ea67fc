/*
 * tarvik_early.h — the contract between a host application and the earlier build of the
 * Tarvik plug-in, libtarvikearly.so.
 *
 * The earlier build serves the same host through the same export name and the same two
 * interfaces, IPrjMgr and IKxObj, with the same identifiers and slot orders (tarvik_common.h,
 * included here). Projects and defaults written by one build are read by the other. It
 * differs from libtarvik.so (tarvik.h) in what a host sees in three places:
 *  - GetPrjMgr takes two arguments: there is no host window that receives error reports.
 *  - The project-information callback receives the report's editor and writes the project
 *    information into it itself; there is no project-information record.
 *  - It makes three calculation items (rebar support, steel member, steel connection): the
 *    type identifiers are the six of "tmp/config.ini" without "格构柱计算".
 * A host includes this header or tarvik.h, never both.
 *
 * Calling rules: those of tarvik_common.h, and
 *  - A failure inside an operation never crosses the interface and never takes the host down:
 *    it is appended to "tmp/tarvik-error.log" in the host program's folder and the operation
 *    returns its empty result (0, false, a null pointer or an empty text). Nothing is sent to
 *    the host.
 *  - Qt, windows, the icon "tmp/main.ico", loading and unloading: as tarvik.h says for
 *    libtarvik.so. The library stays loaded until the process ends.
 */
#ifndef TARVIK_TARVIK_EARLY_H
#define TARVIK_TARVIK_EARLY_H

#ifdef TARVIK_TARVIK_H
#error "A host includes tarvik.h or tarvik_early.h, never both: they name different builds"
#endif

#include <tarvik/tarvik_common.h>

extern "C" {

/*
 * The host's project-information callback. The plug-in calls it while it writes a report,
 * right after the report's title, with the report's document; the host appends its project
 * information at the document's end, where the report goes on after it. It is not called for
 * WriteReport with a null editor, nor for an item whose IsScheme is set. The document
 * belongs to the plug-in's caller and is valid only during the call.
 */
typedef void (*TEditorInfoProc)(QTextDocument* editor);

} /* extern "C" */

/*
 * The project manager. QueryInterface answers IID_IPrjMgr, IID_IBaseInterface and
 * IID_IComponentReference, and IID_ITarvikTools of tarvik_tools.h (tools for developers).
 * Slot 5, SetProjectInfoMemo, takes a TEditorInfoProc.
 */
struct IPrjMgr : TPrjMgrSlots<TEditorInfoProc> {};

extern "C" {

/*
 * The library's single export. Stores the manager's interface in *manager (a null manager
 * argument is ignored) and ties the plug-in's windows to appWindow (a QWidget* of a Qt host,
 * or null). Every call returns the same manager. When the plug-in cannot start, *manager is
 * null and the reason is in the error log.
 */
typedef void (*TGetPrjMgrProc)(IPrjMgr** manager, void* appWindow);

#define TARVIK_EXPORT_NAME "GetPrjMgr"

} /* extern "C" */

#endif /* TARVIK_TARVIK_EARLY_H */
