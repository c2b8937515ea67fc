/*
 * tarvik.h — the whole contract between a host application and the Tarvik plug-in.
 *
 * A host loads libtarvik.so at run time (dlopen), looks up the single export GetPrjMgr and
 * from then on talks to the plug-in through two interfaces: IPrjMgr, the project manager, and
 * IKxObj, one calculation item. Nothing else is shared; a host needs no other header.
 *
 * Calling rules
 *  - Every call comes from the host's user-interface thread.
 *  - Texts crossing this interface are zero-terminated code page 936 (GBK) byte strings.
 *    A null text argument is taken as the empty text. A character that code page cannot
 *    represent (from a defaults file saved as UTF-8, say) reaches the host as "?"; bytes that
 *    are not valid code page 936 text are read as unknown characters and come back as "?".
 *  - The interfaces are not reference counted: AddRef and Release return -1 and never destroy
 *    anything. Items live as long as the plug-in says (see IPrjMgr); the manager lives until
 *    the process ends (see "Loading and unloading").
 *  - No C++ exception ever leaves the plug-in. A failure inside an operation is reported to
 *    the host window given to GetPrjMgr (THostWindow) and the operation returns its empty
 *    result: 0, false, a null pointer or an empty text.
 *  - The vtable slot order of IPrjMgr, IKxObj and IComponentReference is fixed; new operations
 *    are never inserted. The first three slots of each are QueryInterface, AddRef, Release.
 *
 * Qt
 *  - The plug-in's reports and forms are Qt Widgets code running in the host's process. A Qt
 *    host creates its QApplication before the first GetPrjMgr call; a QCoreApplication or
 *    QGuiApplication alone is refused (GetPrjMgr reports the error and gives no manager).
 *  - For any other host the first GetPrjMgr call makes a QApplication of the plug-in's own,
 *    which lives until the process ends. It starts on the platform QT_QPA_PLATFORM names
 *    (unset: the session's display) and falls back to offscreen when that platform cannot
 *    start, so a missing or unreachable display never ends the host; the plug-in's windows are
 *    then not seen. The platform is chosen through the application's arguments: the plug-in
 *    changes neither QT_QPA_PLATFORM nor any other environment variable.
 *  - Windows that wait for a person (messages, questions, file and print dialogs) are shown
 *    only where someone can answer them: on a real display (not offscreen), in a Qt host or
 *    with a non-null appWindow. Anywhere else the plug-in waits for nobody: a message goes to
 *    standard error and to "tmp/tarvik-error.log", a question takes its safe answer (No, or
 *    Cancel where offered) and a dialog answers "cancelled". This is decided on every
 *    GetPrjMgr call.
 *  - Every GetPrjMgr call makes "tmp/main.ico" in the host program's folder, when that file
 *    holds an icon, the application's window icon (QGuiApplication::setWindowIcon): a Qt
 *    host's own windows without an icon of their own show it too.
 *
 * Loading and unloading
 *  - The library stays loaded until the process ends: it is linked so that dlclose does not
 *    unload it, because the items and texts it hands out stay valid that long. dlclose
 *    succeeds and changes nothing; a later dlopen gives the same library and manager.
 *  - Its unload steps run at process exit, after the host's own exit handlers and static
 *    destructors: the manager is destroyed with the items of CreateBaseItem (and their
 *    clones) and any form still open, then error reports stop. Listed items are never
 *    destroyed. A host calls nothing in the plug-in from then on.
 */
#ifndef TARVIK_TARVIK_H
#define TARVIK_TARVIK_H

#ifdef TARVIK_TARVIK_EARLY_H
#error "A host includes tarvik.h or tarvik_early.h, never both: they name different builds"
#endif

#include <tarvik/tarvik_common.h>

extern "C" {

/* ---- Project information ------------------------------------------------------------------ */

/*
 * Filled by the host in its project-information callback, read by the plug-in when it writes
 * a report. Every text is a pointer to zero-terminated code page 936 text; null is empty.
 * The plug-in copies the texts as soon as the callback returns, so the host may free or reuse
 * its own texts at once. The record keeps what the last call left (its texts then point to
 * the plug-in's copies), so a callback may fill only the fields that changed, and without a
 * callback later reports use the record's last content.
 * Built for a 32-bit target the record is exactly 88 bytes, laid out as the host fills it.
 */
typedef struct TProjectInfo {
    const char* ProjectName;         /* offset  0 */
    const char* ProjectManager;      /* offset  4: person */
    const char* TechnicalLead;       /* offset  8: person */
    const char* StructureType;       /* offset 12 */
    const char* ConstructionCompany; /* offset 16 */
    const char* ConstructionSite;    /* offset 20: address */
    int32_t StoreysBelowGround;      /* offset 24 */
    int32_t StoreysAboveGround;      /* offset 28 */
    const char* Investor;            /* offset 32 */
    const char* DesignInstitute;     /* offset 36 */
    const char* SupervisingCompany;  /* offset 40 */
    const char* GeologicalSurvey;    /* offset 44 */
    double BuildingHeight;           /* offset 48: m */
    double TotalFloorArea;           /* offset 56: m² */
    double StandardStoreyHeight;     /* offset 64: m */
    double ConstructionPeriod;       /* offset 72: days */
    const char* ProjectDescription;  /* offset 80 */
    uint8_t IncludeInReport;         /* offset 84: Boolean, nonzero = write it into reports */
    uint8_t Reserved[3];             /* offset 85: alignment to 88 bytes */
} TProjectInfo;

#if UINTPTR_MAX == 0xFFFFFFFFu
#ifdef __cplusplus
static_assert(sizeof(TProjectInfo) == 88, "TProjectInfo must be 88 bytes on a 32-bit target");
static_assert(offsetof(TProjectInfo, StoreysBelowGround) == 24, "TProjectInfo layout");
static_assert(offsetof(TProjectInfo, Investor) == 32, "TProjectInfo layout");
static_assert(offsetof(TProjectInfo, BuildingHeight) == 48, "TProjectInfo layout");
static_assert(offsetof(TProjectInfo, ConstructionPeriod) == 72, "TProjectInfo layout");
static_assert(offsetof(TProjectInfo, ProjectDescription) == 80, "TProjectInfo layout");
static_assert(offsetof(TProjectInfo, IncludeInReport) == 84, "TProjectInfo layout");
#endif
#endif

/*
 * The host's project-information callback. The plug-in calls it with its own record just
 * before it writes the project information of a report into a document (WriteReport with a
 * null editor does not call it); the host fills the record in place.
 */
typedef void (*TProjectInfoProc)(TProjectInfo* info);

/* ---- Error reports to the host window ----------------------------------------------------- */

/* The copied-data record of an error report. */
typedef struct TCopyDataStruct {
    uintptr_t Identifier; /* always 0 */
    uint32_t ByteCount;   /* bytes in Data including the terminating zero byte */
    const void* Data;     /* zero-terminated code page 936 text: message "$" report */
} TCopyDataStruct;

/*
 * The Linux stand-in for the host window that receives error reports. The plug-in calls
 * Receive synchronously with sender 0; the record and its bytes live only for the duration
 * of the call, so the host copies what it wants to keep. Receive may be null. The plug-in
 * keeps the pointer given to GetPrjMgr, so the host keeps the record alive until it passes
 * another one or unloads the library.
 */
typedef struct THostWindow {
    void (*Receive)(void* context, uintptr_t sender, const TCopyDataStruct* data);
    void* Context;
} THostWindow;

} /* extern "C" */

/*
 * The project manager (its slots and item lifetime: TPrjMgrSlots in tarvik_common.h).
 * QueryInterface answers IID_IPrjMgr, IID_IBaseInterface and IID_IComponentReference, and
 * IID_ITarvikTools of tarvik_tools.h (tools for developers).
 */
struct IPrjMgr : TPrjMgrSlots<TProjectInfoProc> {};

extern "C" {

/*
 * The library's single export. Stores the manager's interface in *manager (a null manager
 * argument is ignored), ties the plug-in's windows to appWindow (a QWidget* of a Qt host, or
 * null) and makes hostWindow the receiver of later error reports (null: reports go nowhere).
 * Every call returns the same manager. The first call makes the plug-in's Qt application
 * object when the host has none, and every call may set the application icon (see "Qt"
 * above). When the plug-in cannot start, *manager is null and the reason goes to hostWindow.
 */
typedef void (*TGetPrjMgrProc)(IPrjMgr** manager, void* appWindow, THostWindow* hostWindow);

#define TARVIK_EXPORT_NAME "GetPrjMgr"

} /* extern "C" */

#endif /* TARVIK_TARVIK_H */
