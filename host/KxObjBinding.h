// The host's interface of one item: IKxObj over a TKxObj, kept with the item and freed with it.
#pragma once

#include "Boundary.h"
#include "ParamListBinding.h"

#include "framework/KxObj.h"

#include <tarvik/tarvik.h>

#include <QByteArray>

namespace tarvik {

class KxObjBinding final : public IKxObj, public TKxObj::Attachment {
public:
    // The item's interface, made on first use.
    static IKxObj* interfaceOf(TKxObj& item);
    // The item behind an interface this library handed out; null for anything else.
    static TKxObj* itemOf(IKxObj* object);

    ~KxObjBinding() override;

    int32_t QueryInterface(const TGuid* iid, void** object) override;
    int32_t AddRef() override { return -1; }
    int32_t Release() override { return -1; }
    void WriteReport(QTextDocument* editor) override;
    int32_t GetIndex() override;
    void SetIndex(int32_t value) override;
    int32_t GetP_index() override;
    void SetP_index(int32_t value) override;
    const char* GetCaption() override;
    void SetCaption(const char* value) override;
    bool GetDeleted() override;
    void SetDeleted(bool value) override;
    bool GetModified() override;
    void SetModified(bool value) override;
    int32_t GetTypeId() override;
    void SetTypeId(int32_t value) override;
    int32_t GetInnerIndex() override;
    IKxObj* Clone() override;
    IParamList* GetParamList() override;
    bool ReadFromParamList() override;
    bool WriteToParamList() override;
    bool GetIsScheme() override;
    void SetIsScheme(bool value) override;
    bool GetInnerDel() override;
    void SetInnerDel(bool value) override;
    void SetPrjName(const char* value) override;

private:
    explicit KxObjBinding(TKxObj& item);

    TKxObj& m_item;
    ParamListBinding m_paramList;
    ComponentReference m_reference;
    QByteArray m_caption; // the text GetCaption returned last
};

} // namespace tarvik
