// The project manager: creates, numbers, lists and edits the items, and holds the host's
// project-information callback.
#pragma once

#include "Boundary.h"
#include "DeveloperTools.h"

#include "forms/ModuleForm.h"
#include "framework/KxObj.h"
#include "output/util/TypeIds.h"
#include "platform/Version.h"

#include <tarvik/tarvik.h>

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarvik {

class TKxObjAdapter final : public QObject, public IPrjMgr, private TKxObj::ListObserver {
    Q_OBJECT
    Q_PROPERTY(bool Modified READ Modified WRITE setModified)

public:
    using ItemMaker = std::function<std::unique_ptr<TKxObj>(ItemKind)>;
    using FormMaker = std::function<std::unique_ptr<ModuleForm>(ItemKind)>;

    // runForm shows a module form modally for an edit; tests act inside it.
    explicit TKxObjAdapter(const TypeIds& ids, ItemMaker makeItem = CreateModuleItemMaker(),
                           FormMaker makeForm = CreateModuleFormMaker(),
                           FormRunner runForm = &RunFormModally);
    ~TKxObjAdapter() override;

    bool Modified() const { return m_modified; }
    void setModified(bool value) { m_modified = value; }

    // IPrjMgr: every operation is guarded; failures reach the host window.
    int32_t QueryInterface(const TGuid* iid, void** object) override;
    int32_t AddRef() override { return -1; }
    int32_t Release() override { return -1; }
    bool GetModified() override;
    void SetModified(bool value) override;
    void SetProjectInfoMemo(TProjectInfoProc callback) override;
    const char* GetDllDescription() override;
    void SetDllDescription(const char* value) override;
    IKxObj* CreateBaseItem() override;
    IKxObj* CreateItem(int32_t typeId) override;
    void EditItem(IKxObj* item) override;
    void NotifyItem(int32_t code, IKxObj* item) override;
    void RemoveInnerDeleted() override;

    // The same operations inside the plug-in; these raise their errors.
    TKxObj* createBaseItem();
    // Null when no configured type has the identifier.
    TKxObj* createItem(int32_t typeId);
    void editItem(TKxObj& item);
    void removeInnerDeleted();

    // The smallest non-negative inner index no listed item has.
    int NextInnerIndex() const;
    // The last listed item with the inner index; null if none.
    TKxObj* FindByInnerIndex(int innerIndex) const;
    // Destroys every module form that exists.
    void FreeModuleForms();

    // The listed items in creation order.
    const std::vector<TKxObj*>& items() const;

private:
    static ItemMaker CreateModuleItemMaker();
    static FormMaker CreateModuleFormMaker();

    void innerIndexChanged(TKxObj& item, int oldIndex) override;
    void innerDelChanged(TKxObj& item) override;
    int& countOf(int innerIndex);
    void countInnerIndex(int innerIndex, int delta);
    void unlist(TKxObj& item);
    void compact() const;

    ComponentReference m_reference;
    TarvikTools m_tools;
    bool m_modified = false;
    const char* m_description = tarvikVersionText();
    // Listed items in creation order, not owned. A dropped item leaves a null in its place
    // until the list is compacted, which happens once the nulls are as many as the items, so
    // that a removal costs the same whether the project is small or large.
    mutable std::vector<TKxObj*> m_items;
    mutable size_t m_holes = 0;
    std::unordered_set<TKxObj*> m_flagged; // listed items whose innerDel is set
    TypeIds m_typeIds;
    ItemMaker m_makeItem;
    FormMaker m_makeForm;
    FormRunner m_runForm;
    // One form per module kind, in the order they are freed: rebar support, steel stability,
    // steel connection, lattice column.
    std::array<std::unique_ptr<ModuleForm>, 4> m_forms;

    // How many listed items hold each inner index, and the free indexes below m_scanLimit:
    // every index from m_scanLimit up is either free or counted, so the smallest free index
    // is the first gap or the first uncounted index from m_scanLimit on.
    // Counts of the indexes the manager hands out (0 up) sit in a vector, a few bytes an item;
    // indexes the host set elsewhere in a map.
    static constexpr int kDenseIndexes = 1 << 20;
    std::vector<int> m_denseCounts;
    std::unordered_map<int, int> m_indexCounts;
    mutable std::set<int> m_gaps;
    mutable int m_scanLimit = 0;
};

} // namespace tarvik
