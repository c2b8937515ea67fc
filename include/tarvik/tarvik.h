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

#include <stddef.h>
#include <stdint.h>

/* The platform's rich-text document; a host built with Qt passes its own QTextDocument. */
class QTextDocument;

extern "C" {

/* ---- Identifiers and status codes -------------------------------------------------------- */

typedef struct TGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} TGuid;

#define TARVIK_S_OK ((int32_t)0)
#define TARVIK_E_NOINTERFACE ((int32_t)0x80004002u)
#define TARVIK_E_POINTER ((int32_t)0x80004003u)

/* {00000000-0000-0000-C000-000000000046}: the base interface every interface answers. */
static const TGuid IID_IBaseInterface = {
    0x00000000u, 0x0000u, 0x0000u, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
/* {6E11CD8F-027F-4732-B403-17A7FE4FF68A} */
static const TGuid IID_IPrjMgr = {
    0x6E11CD8Fu, 0x027Fu, 0x4732u, {0xB4, 0x03, 0x17, 0xA7, 0xFE, 0x4F, 0xF6, 0x8A}};
/* {5C8E4C91-AE83-47E6-82DB-61B6396A877D} */
static const TGuid IID_IKxObj = {
    0x5C8E4C91u, 0xAE83u, 0x47E6u, {0x82, 0xDB, 0x61, 0xB6, 0x39, 0x6A, 0x87, 0x7D}};
/* {3A0F6B52-1D4E-4C8A-9B57-2E61D0C4F7A3}: the component-reference interface. */
static const TGuid IID_IComponentReference = {
    0x3A0F6B52u, 0x1D4Eu, 0x4C8Au, {0x9B, 0x57, 0x2E, 0x61, 0xD0, 0xC4, 0xF7, 0xA3}};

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

/* ---- Parameter values and the parameter list ---------------------------------------------- */

typedef enum TParamKind {
    TPARAM_EMPTY = 0,
    TPARAM_INTEGER = 1, /* Integer */
    TPARAM_FLOAT = 2,   /* Float */
    TPARAM_TEXT = 3     /* Text: zero-terminated code page 936 */
} TParamKind;

/* One value of the parameter list: a small tagged value. Only the field of Kind is read. */
typedef struct TParamValue {
    int32_t Kind;
    int32_t Integer;
    double Float;
    const char* Text;
} TParamValue;

} /* extern "C" */

/*
 * The named parameter list of an item (what IKxObj::GetParamList returns): an ordered list of
 * entries, each a name and a value; a name may occur more than once and a lookup by name takes
 * the last entry. The list belongs to the item and is valid as long as the item.
 */
struct IParamList {
    /* Number of entries. */
    virtual int32_t Count() = 0;
    /*
     * The name of entry index, or null when index is out of range. The text belongs to the
     * list and stays valid until the next NameAt call on this list or any change of the list.
     */
    virtual const char* NameAt(int32_t index) = 0;
    /*
     * Copies entry index into *value and returns true; false (value untouched) when index is
     * out of range or value is null. A text value points into the list and stays valid until
     * the next ValueAt call on this list or any change of the list.
     */
    virtual bool ValueAt(int32_t index, TParamValue* value) = 0;
    /* Appends an entry; the name (cut to 255 bytes) and the value are copied. */
    virtual void Add(const char* name, const TParamValue* value) = 0;
    /* Removes every entry. */
    virtual void Clear() = 0;
};

/* The component-reference interface: yields the plug-in object behind an interface. */
struct IComponentReference {
    virtual int32_t QueryInterface(const TGuid* iid, void** object) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    /* The plug-in's own object; opaque to a host. */
    virtual void* GetComponent() = 0;
};

/*
 * One calculation item. QueryInterface answers IID_IKxObj, IID_IBaseInterface and
 * IID_IComponentReference. Getters return the stored value and setters store the given value;
 * none has a side effect.
 */
struct IKxObj {
    virtual int32_t QueryInterface(const TGuid* iid, void** object) = 0; /* slot 0 */
    virtual int32_t AddRef() = 0;                                        /* slot 1: -1 */
    virtual int32_t Release() = 0;                                       /* slot 2: -1 */
    /*
     * slot 3: writes the item's calculation report into editor, a document the caller owns;
     * with a null editor only the item's report values are refreshed.
     */
    virtual void WriteReport(QTextDocument* editor) = 0;
    virtual int32_t GetIndex() = 0;             /* slot 4 */
    virtual void SetIndex(int32_t value) = 0;   /* slot 5 */
    virtual int32_t GetP_index() = 0;           /* slot 6 */
    virtual void SetP_index(int32_t value) = 0; /* slot 7 */
    /*
     * slot 8: the caption. The text belongs to the item and stays valid until the next
     * GetCaption or SetCaption call on this item, or until the item is destroyed.
     */
    virtual const char* GetCaption() = 0;
    virtual void SetCaption(const char* value) = 0; /* slot 9 */
    virtual bool GetDeleted() = 0;                  /* slot 10 */
    virtual void SetDeleted(bool value) = 0;        /* slot 11 */
    virtual bool GetModified() = 0;                 /* slot 12 */
    virtual void SetModified(bool value) = 0;       /* slot 13 */
    virtual int32_t GetTypeId() = 0;                /* slot 14 */
    virtual void SetTypeId(int32_t value) = 0;      /* slot 15 */
    virtual int32_t GetInnerIndex() = 0;            /* slot 16: there is no setter */
    /*
     * slot 17: a new bare item with this item's Index, P_index, Modified, TypeId, Caption and
     * deleted flag. It belongs to this item and is destroyed with it; it is not listed.
     */
    virtual IKxObj* Clone() = 0;
    /* slot 18: the item's own parameter list (not a copy); valid as long as the item. */
    virtual IParamList* GetParamList() = 0;
    /*
     * slot 19: reads the item's fields from its parameter list, in the order the item writes
     * them (a missing entry gives 0 or the empty text). The four base entries come first: a
     * base value that does not convert (a text that is no number, say) silently ends the
     * reading of the base entries, and the later base fields keep their values. A module
     * value that does not convert ends the whole reading: the fields before it hold the
     * list's values, the fields from it on keep theirs, and the result is false. A rebar
     * support or lattice column item then also sends an error report naming the parameter to
     * the host window; a steel member or steel connection item sends none. True otherwise,
     * and always for a project, folder, recycle bin or base item.
     */
    virtual bool ReadFromParamList() = 0;
    /*
     * slot 20: empties the parameter list and writes the item's fields into it. True, unless
     * an entry could not be added: a steel member or steel connection item then answers false
     * and the list keeps the entries added so far (the other items cannot fail here).
     */
    virtual bool WriteToParamList() = 0;
    virtual bool GetIsScheme() = 0;           /* slot 21 */
    virtual void SetIsScheme(bool value) = 0; /* slot 22 */
    virtual bool GetInnerDel() = 0;           /* slot 23 */
    virtual void SetInnerDel(bool value) = 0; /* slot 24 */
    /* slot 25: the project name, cut to its first 255 bytes; there is no getter. */
    virtual void SetPrjName(const char* value) = 0;
};

/*
 * The project manager. QueryInterface answers IID_IPrjMgr, IID_IBaseInterface and
 * IID_IComponentReference, and IID_ITarvikTools of tarvik_tools.h (tools for developers).
 *
 * Item lifetime: an item made by CreateItem is listed until RemoveInnerDeleted drops it (after
 * the host set its InnerDel flag) and is never destroyed by the plug-in, so the host's
 * pointers to it stay valid for the life of the process. An item made by CreateBaseItem
 * belongs to the manager and lives until the library is unloaded.
 */
struct IPrjMgr {
    virtual int32_t QueryInterface(const TGuid* iid, void** object) = 0; /* slot 0 */
    virtual int32_t AddRef() = 0;                                        /* slot 1: -1 */
    virtual int32_t Release() = 0;                                       /* slot 2: -1 */
    virtual bool GetModified() = 0;                                      /* slot 3 */
    virtual void SetModified(bool value) = 0;                            /* slot 4 */
    /* slot 5: the callback that fills the project information; null clears it. */
    virtual void SetProjectInfoMemo(TProjectInfoProc callback) = 0;
    /* slot 6: the plug-in's version ("3.5.0.12") unless the host replaced it; the text is not
     * copied; never null. */
    virtual const char* GetDllDescription() = 0;
    /* slot 7: stores the pointer itself; the caller keeps the text alive. Null is the empty
     * text: GetDllDescription then returns "". */
    virtual void SetDllDescription(const char* value) = 0;
    virtual IKxObj* CreateBaseItem() = 0; /* slot 8: a bare, unlisted item */
    /* slot 9: a new listed item of the configured type, defaults loaded; null when no
     * configured type has this identifier. */
    virtual IKxObj* CreateItem(int32_t typeId) = 0;
    /*
     * slot 10: shows the input form of a listed module item modally and returns when it
     * closes; the item's Modified is then set if the user changed an input (never cleared).
     * A deleted item, an item of a type that has no form, and an item that is not listed (a
     * clone, an item of CreateBaseItem, an item RemoveInnerDeleted dropped) get no form and
     * are left as they are. A null item or an object the plug-in did not make is reported to
     * the host window.
     */
    virtual void EditItem(IKxObj* item) = 0;
    virtual void NotifyItem(int32_t code, IKxObj* item) = 0; /* slot 11: no effect */
    virtual void RemoveInnerDeleted() = 0;                   /* slot 12 */
};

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
