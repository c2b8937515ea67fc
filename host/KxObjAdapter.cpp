#include "KxObjAdapter.h"

#include "Boundary.h"
#include "KxObjBinding.h"

#include "framework/ProjectInfo.h"
#include "modules/ItemFactory.h"
#include "platform/Edition.h"
#include "platform/Error.h"

#include <QGuiApplication>
#include <QIcon>

#include <algorithm>

namespace tarvik {
namespace {

// The module kinds in the order an edit tests them.
constexpr ItemKind kEditOrder[] = {ItemKind::SteelBracket, ItemKind::SteelStable, ItemKind::Lattice,
                                   ItemKind::SteelJoin};

// A module kind's place in the form array (the order forms are freed).
size_t formSlot(ItemKind kind) {
    switch (kind) {
    case ItemKind::SteelBracket:
        return 0;
    case ItemKind::SteelStable:
        return 1;
    case ItemKind::SteelJoin:
        return 2;
    case ItemKind::Lattice:
        return 3;
    default:
        throw Error(QStringLiteral("No input form belongs to this item type"));
    }
}

} // namespace

TKxObjAdapter::ItemMaker TKxObjAdapter::CreateModuleItemMaker() {
    return &CreateModuleItem;
}
TKxObjAdapter::FormMaker TKxObjAdapter::CreateModuleFormMaker() {
    return &CreateModuleForm;
}

TKxObjAdapter::TKxObjAdapter(const TypeIds& ids, ItemMaker makeItem, FormMaker makeForm,
                             FormRunner runForm)
    : m_reference(this,
                  [this](const TGuid* iid, void** object) { return QueryInterface(iid, object); }),
      m_typeIds(ids), m_makeItem(std::move(makeItem)), m_makeForm(std::move(makeForm)),
      m_runForm(std::move(runForm)) {}

TKxObjAdapter::~TKxObjAdapter() {
    // The listed items are not ours: they outlive the manager.
    for (TKxObj* item : m_items) {
        if (item) {
            item->setListObserver(nullptr);
        }
    }
    m_items.clear();
    FreeModuleForms();
    // QObject then destroys the bare items of CreateBaseItem, which the manager owns.
}

// ---- inner indexes ----------------------------------------------------------------------

int& TKxObjAdapter::countOf(int innerIndex) {
    if (innerIndex < 0 || innerIndex >= kDenseIndexes) {
        return m_indexCounts[innerIndex];
    }
    if (static_cast<size_t>(innerIndex) >= m_denseCounts.size()) {
        m_denseCounts.resize(
            std::max<size_t>(static_cast<size_t>(innerIndex) + 1, m_denseCounts.size() * 2));
    }
    return m_denseCounts[static_cast<size_t>(innerIndex)];
}

void TKxObjAdapter::countInnerIndex(int innerIndex, int delta) {
    int& count = countOf(innerIndex);
    count += delta;
    if (count == 0) {
        if (innerIndex < 0 || innerIndex >= kDenseIndexes) {
            m_indexCounts.erase(innerIndex);
        }
        if (innerIndex >= 0 && innerIndex < m_scanLimit) {
            m_gaps.insert(innerIndex);
        }
    } else if (count == delta && innerIndex >= 0 && innerIndex < m_scanLimit) {
        m_gaps.erase(innerIndex);
    }
}

int TKxObjAdapter::NextInnerIndex() const {
    if (!m_gaps.empty()) {
        return *m_gaps.begin();
    }
    while (m_scanLimit < static_cast<int>(m_denseCounts.size())
               ? m_denseCounts[m_scanLimit] > 0
               : m_indexCounts.count(m_scanLimit) > 0) {
        ++m_scanLimit;
    }
    return m_scanLimit;
}

TKxObj* TKxObjAdapter::FindByInnerIndex(int innerIndex) const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (*it && (*it)->InnerIndex() == innerIndex) {
            return *it;
        }
    }
    return nullptr;
}

void TKxObjAdapter::innerIndexChanged(TKxObj& item, int oldIndex) {
    countInnerIndex(oldIndex, -1);
    countInnerIndex(item.InnerIndex(), +1);
}

void TKxObjAdapter::innerDelChanged(TKxObj& item) {
    if (item.innerDel()) {
        m_flagged.insert(&item);
    } else {
        m_flagged.erase(&item);
    }
}

void TKxObjAdapter::unlist(TKxObj& item) {
    m_items[item.listSlot()] = nullptr;
    ++m_holes;
    item.setListObserver(nullptr);
    countInnerIndex(item.InnerIndex(), -1);
}

void TKxObjAdapter::compact() const {
    if (m_holes == 0) {
        return;
    }
    std::erase(m_items, nullptr);
    for (size_t slot = 0; slot < m_items.size(); ++slot) {
        m_items[slot]->setListSlot(slot);
    }
    m_holes = 0;
}

const std::vector<TKxObj*>& TKxObjAdapter::items() const {
    compact();
    return m_items;
}

// ---- items ------------------------------------------------------------------------------

TKxObj* TKxObjAdapter::createBaseItem() {
    return new TKxObj(this);
}

TKxObj* TKxObjAdapter::createItem(int32_t typeId) {
    std::optional<ItemKind> kind = m_typeIds.kindOf(typeId);
    if (!kind) {
        return nullptr;
    }
    std::unique_ptr<TKxObj> item = m_makeItem(*kind);
    if (!item) {
        return nullptr;
    }
    try {
        item->LoadDefaults();
    } catch (...) {
        // A bad stored default must not cost the host its item: the item keeps what was read
        // before the bad value, and the host is told.
        reportException(std::current_exception(), QStringLiteral("IPrjMgr.CreateItem"));
    }
    item->setTypeId(typeId);
    // Not yet listed, so no observer sees this.
    item->setInnerIndex(NextInnerIndex());
    TKxObj* listed = item.release();
    m_items.push_back(listed);
    countInnerIndex(listed->InnerIndex(), +1);
    listed->setListObserver(this, m_items.size() - 1);
    if (listed->innerDel()) {
        m_flagged.insert(listed);
    }
    return listed;
}

void TKxObjAdapter::editItem(TKxObj& item) {
    struct FreeFormsAtEnd {
        TKxObjAdapter& manager;
        ~FreeFormsAtEnd() { manager.FreeModuleForms(); }
    } freeForms{*this};

    if (item.deleted()) {
        return;
    }
    // A clone or a dropped item may share its inner index with a listed item; the form would
    // then edit that other item and report its changes as this one's.
    if (item.listObserver() != this) {
        return;
    }
    TKxObj* target = FindByInnerIndex(item.InnerIndex());
    for (ItemKind kind : kEditOrder) {
        if (!inThisBuild(kind) || item.TypeId() != m_typeIds.idOf(kind)) {
            continue;
        }
        std::unique_ptr<ModuleForm>& form = m_forms[formSlot(kind)];
        if (!form) {
            form = m_makeForm(kind);
            if (!form) {
                return; // this build has no form for the kind
            }
            if (QGuiApplication::instance()) {
                form->setWindowIcon(QGuiApplication::windowIcon());
            }
        }
        // A form with no item has nothing to fill its controls from or to write them back to.
        if (!target) {
            return;
        }
        form->setCalcObj(target);
        form->showModal(m_runForm);
        if (!item.Modified()) {
            item.setModified(form->dataChanged());
        }
        return;
    }
}

void TKxObjAdapter::removeInnerDeleted() {
    // The flagged items are exactly those a walk of the list would drop; the others keep
    // their order.
    for (TKxObj* item : m_flagged) {
        unlist(*item);
    }
    // A set that once held many items would keep its buckets, and clearing walks them.
    m_flagged = {};
    if (m_holes > 16 && m_holes * 2 > m_items.size()) {
        compact();
    }
}

void TKxObjAdapter::FreeModuleForms() {
    for (auto& form : m_forms) {
        form.reset();
    }
}

// ---- IPrjMgr ----------------------------------------------------------------------------

int32_t TKxObjAdapter::QueryInterface(const TGuid* iid, void** object) {
    return guarded(
        "IPrjMgr.QueryInterface",
        [&] {
            return answerQuery(
                iid, object,
                {{IID_IPrjMgr, static_cast<IPrjMgr*>(this)},
                 {IID_IBaseInterface, static_cast<IPrjMgr*>(this)},
                 {IID_IComponentReference, static_cast<IComponentReference*>(&m_reference)},
                 {IID_ITarvikTools, static_cast<ITarvikTools*>(&m_tools)}});
        },
        TARVIK_E_NOINTERFACE);
}

bool TKxObjAdapter::GetModified() {
    return guarded("IPrjMgr.GetModified", [&] { return m_modified; });
}

void TKxObjAdapter::SetModified(bool value) {
    guardedVoid("IPrjMgr.SetModified", [&] { m_modified = value; });
}

void TKxObjAdapter::SetProjectInfoMemo(TProjectInfoProc callback) {
    guardedVoid("IPrjMgr.SetProjectInfoMemo", [&] {
        if (isEarlyBuild()) {
            // The earlier build's host passes a procedure that takes the report's editor
            // (tarvik_early.h); the slot is the same, only the pointer's type differs.
            setEditorInfoCallback(
                reinterpret_cast<EditorInfoProc>(reinterpret_cast<void (*)()>(callback)));
        } else {
            setProjectInfoCallback(callback);
        }
    });
}

const char* TKxObjAdapter::GetDllDescription() {
    return guarded("IPrjMgr.GetDllDescription", [&] { return m_description; });
}

void TKxObjAdapter::SetDllDescription(const char* value) {
    guardedVoid("IPrjMgr.SetDllDescription", [&] { m_description = value ? value : ""; });
}

IKxObj* TKxObjAdapter::CreateBaseItem() {
    return guarded("IPrjMgr.CreateBaseItem",
                   [&] { return KxObjBinding::interfaceOf(*createBaseItem()); });
}

IKxObj* TKxObjAdapter::CreateItem(int32_t typeId) {
    return guarded("IPrjMgr.CreateItem", [&]() -> IKxObj* {
        TKxObj* item = createItem(typeId);
        return item ? KxObjBinding::interfaceOf(*item) : nullptr;
    });
}

void TKxObjAdapter::EditItem(IKxObj* item) {
    guardedVoid("IPrjMgr.EditItem", [&] {
        TKxObj* object = KxObjBinding::itemOf(item);
        if (!object) {
            FreeModuleForms();
            throw Error(item
                            ? QStringLiteral("EditItem was given an item this plug-in did not make")
                            : QStringLiteral("EditItem was given no item"));
        }
        editItem(*object);
    });
}

void TKxObjAdapter::NotifyItem(int32_t, IKxObj*) {}

void TKxObjAdapter::RemoveInnerDeleted() {
    guardedVoid("IPrjMgr.RemoveInnerDeleted", [&] { removeInnerDeleted(); });
}

} // namespace tarvik
