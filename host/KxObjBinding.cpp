#include "KxObjBinding.h"

#include "Boundary.h"

#include "platform/Codepage.h"
#include "platform/RichEdit.h"

#include <unordered_set>

namespace tarvik {
namespace {

// Interfaces of living items, so that an interface a host made itself is never taken for one.
std::unordered_set<const IKxObj*>& liveBindings() {
    static std::unordered_set<const IKxObj*> bindings;
    return bindings;
}

} // namespace

KxObjBinding::KxObjBinding(TKxObj& item)
    : m_item(item), m_paramList(item.ParamList()),
      m_reference(&item,
                  [this](const TGuid* iid, void** object) { return QueryInterface(iid, object); }) {
    liveBindings().insert(this);
}

KxObjBinding::~KxObjBinding() {
    liveBindings().erase(this);
}

IKxObj* KxObjBinding::interfaceOf(TKxObj& item) {
    if (auto* binding = dynamic_cast<KxObjBinding*>(item.attachment())) {
        return binding;
    }
    auto binding = std::unique_ptr<KxObjBinding>(new KxObjBinding(item));
    IKxObj* result = binding.get();
    item.setAttachment(std::move(binding));
    return result;
}

TKxObj* KxObjBinding::itemOf(IKxObj* object) {
    if (!object || !liveBindings().count(object)) {
        return nullptr;
    }
    return &static_cast<KxObjBinding*>(object)->m_item;
}

int32_t KxObjBinding::QueryInterface(const TGuid* iid, void** object) {
    return guarded(
        "IKxObj.QueryInterface",
        [&] {
            return answerQuery(
                iid, object,
                {{IID_IKxObj, static_cast<IKxObj*>(this)},
                 {IID_IBaseInterface, static_cast<IKxObj*>(this)},
                 {IID_IComponentReference, static_cast<IComponentReference*>(&m_reference)}});
        },
        TARVIK_E_NOINTERFACE);
}

void KxObjBinding::WriteReport(QTextDocument* editor) {
    guardedVoid("IKxObj.WriteReport", [&] {
        if (!editor) {
            m_item.WriteReport(nullptr);
            return;
        }
        RichEdit richEdit(*editor);
        m_item.WriteReport(&richEdit);
    });
}

int32_t KxObjBinding::GetIndex() {
    return guarded("IKxObj.GetIndex", [&] { return static_cast<int32_t>(m_item.Index()); });
}
void KxObjBinding::SetIndex(int32_t value) {
    guardedVoid("IKxObj.SetIndex", [&] { m_item.setIndex(value); });
}
int32_t KxObjBinding::GetP_index() {
    return guarded("IKxObj.GetP_index", [&] { return static_cast<int32_t>(m_item.P_index()); });
}
void KxObjBinding::SetP_index(int32_t value) {
    guardedVoid("IKxObj.SetP_index", [&] { m_item.setP_index(value); });
}

const char* KxObjBinding::GetCaption() {
    return guarded(
        "IKxObj.GetCaption",
        [&]() -> const char* {
            m_caption = toCp936(m_item.Caption());
            return m_caption.constData();
        },
        "");
}
void KxObjBinding::SetCaption(const char* value) {
    guardedVoid("IKxObj.SetCaption", [&] { m_item.setCaption(fromCp936(value)); });
}

bool KxObjBinding::GetDeleted() {
    return guarded("IKxObj.GetDeleted", [&] { return m_item.deleted(); });
}
void KxObjBinding::SetDeleted(bool value) {
    guardedVoid("IKxObj.SetDeleted", [&] { m_item.setDeleted(value); });
}
bool KxObjBinding::GetModified() {
    return guarded("IKxObj.GetModified", [&] { return m_item.Modified(); });
}
void KxObjBinding::SetModified(bool value) {
    guardedVoid("IKxObj.SetModified", [&] { m_item.setModified(value); });
}
int32_t KxObjBinding::GetTypeId() {
    return guarded("IKxObj.GetTypeId", [&] { return static_cast<int32_t>(m_item.TypeId()); });
}
void KxObjBinding::SetTypeId(int32_t value) {
    guardedVoid("IKxObj.SetTypeId", [&] { m_item.setTypeId(value); });
}
int32_t KxObjBinding::GetInnerIndex() {
    return guarded("IKxObj.GetInnerIndex",
                   [&] { return static_cast<int32_t>(m_item.InnerIndex()); });
}

IKxObj* KxObjBinding::Clone() {
    return guarded("IKxObj.Clone", [&]() -> IKxObj* {
        // The copy belongs to this item and is destroyed with it.
        auto* copy = new TKxObj(&m_item);
        copy->setIndex(m_item.Index());
        copy->setP_index(m_item.P_index());
        copy->setModified(m_item.Modified());
        copy->setTypeId(m_item.TypeId());
        copy->setCaption(m_item.Caption());
        copy->setDeleted(m_item.deleted());
        return interfaceOf(*copy);
    });
}

IParamList* KxObjBinding::GetParamList() {
    return guarded("IKxObj.GetParamList", [&]() -> IParamList* { return &m_paramList; });
}
bool KxObjBinding::ReadFromParamList() {
    return guarded("IKxObj.ReadFromParamList", [&] { return m_item.ReadFromParamList(); });
}
bool KxObjBinding::WriteToParamList() {
    return guarded("IKxObj.WriteToParamList", [&] { return m_item.WriteToParamList(); });
}
bool KxObjBinding::GetIsScheme() {
    return guarded("IKxObj.GetIsScheme", [&] { return m_item.IsScheme(); });
}
void KxObjBinding::SetIsScheme(bool value) {
    guardedVoid("IKxObj.SetIsScheme", [&] { m_item.setIsScheme(value); });
}
bool KxObjBinding::GetInnerDel() {
    return guarded("IKxObj.GetInnerDel", [&] { return m_item.innerDel(); });
}
void KxObjBinding::SetInnerDel(bool value) {
    guardedVoid("IKxObj.SetInnerDel", [&] { m_item.setInnerDel(value); });
}
void KxObjBinding::SetPrjName(const char* value) {
    guardedVoid("IKxObj.SetPrjName", [&] {
        // The cut is on the bytes the host gave, never inside a double-byte character.
        m_item.setPrjName(
            fromCp936(cutCp936Bytes(QByteArray(value ? value : ""), TKxObj::kMaxPrjNameBytes)));
    });
}

} // namespace tarvik
