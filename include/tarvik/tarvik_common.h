/*
 * tarvik_common.h — what the two builds of the plug-in share with their hosts: identifiers,
 * the parameter list, the item interface IKxObj and the slots of the project manager.
 *
 * A host does not include this header itself: it includes tarvik.h for libtarvik.so or
 * tarvik_early.h for the earlier build libtarvikearly.so, which add the export, the project
 * manager's callback type and the way failures are reported.
 *
 * Calling rules of both builds
 *  - Every call comes from the host's user-interface thread.
 *  - Texts crossing this interface are zero-terminated code page 936 (GBK) byte strings.
 *    A null text argument is taken as the empty text. A character that code page cannot
 *    represent (from a defaults file saved as UTF-8, say) reaches the host as "?"; bytes that
 *    are not valid code page 936 text are read as unknown characters and come back as "?".
 *  - The interfaces are not reference counted: AddRef and Release return -1 and never destroy
 *    anything. Items live as long as the plug-in says (see IPrjMgr); the manager lives until
 *    the process ends.
 *  - No C++ exception ever leaves the plug-in; a failed operation returns its empty result:
 *    0, false, a null pointer or an empty text.
 *  - The vtable slot order of IPrjMgr, IKxObj and IComponentReference is fixed; new operations
 *    are never inserted. The first three slots of each are QueryInterface, AddRef, Release.
 */
#ifndef TARVIK_TARVIK_COMMON_H
#define TARVIK_TARVIK_COMMON_H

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
     * support or lattice column item then also reports an error naming the parameter (to the
     * host window, or in the earlier build to its error log); a steel member or steel
     * connection item reports none. True otherwise, and always for a project, folder, recycle
     * bin or base item.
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
 * The thirteen slots of the project manager IPrjMgr. The two builds differ only in what the
 * project-information callback of slot 5 receives, so each header names its IPrjMgr as these
 * slots with its own callback type; the layout is the same.
 *
 * Item lifetime: an item made by CreateItem is listed until RemoveInnerDeleted drops it (after
 * the host set its InnerDel flag) and is never destroyed by the plug-in, so the host's
 * pointers to it stay valid for the life of the process. An item made by CreateBaseItem
 * belongs to the manager and lives until the library is unloaded.
 */
template <class ProjectInfoProc> struct TPrjMgrSlots {
    virtual int32_t QueryInterface(const TGuid* iid, void** object) = 0; /* slot 0 */
    virtual int32_t AddRef() = 0;                                        /* slot 1: -1 */
    virtual int32_t Release() = 0;                                       /* slot 2: -1 */
    virtual bool GetModified() = 0;                                      /* slot 3 */
    virtual void SetModified(bool value) = 0;                            /* slot 4 */
    /* slot 5: the host's project-information callback (see the host's header); null clears
     * it. */
    virtual void SetProjectInfoMemo(ProjectInfoProc callback) = 0;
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
     * are left as they are. A null item or an object the plug-in did not make is a failure
     * (reported as the host's header says).
     */
    virtual void EditItem(IKxObj* item) = 0;
    virtual void NotifyItem(int32_t code, IKxObj* item) = 0; /* slot 11: no effect */
    virtual void RemoveInnerDeleted() = 0;                   /* slot 12 */
};

#endif /* TARVIK_TARVIK_COMMON_H */
