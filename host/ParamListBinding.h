// The host's view of an item's parameter list.
#pragma once

#include <tarvik/tarvik.h>

#include <QByteArray>

namespace tarvik {

class TMyList;

class ParamListBinding final : public IParamList {
public:
    explicit ParamListBinding(TMyList& list) : m_list(list) {}

    int32_t Count() override;
    const char* NameAt(int32_t index) override;
    bool ValueAt(int32_t index, TParamValue* value) override;
    void Add(const char* name, const TParamValue* value) override;
    void Clear() override;

private:
    TMyList& m_list;
    QByteArray m_name;  // the text NameAt returned last
    QByteArray m_value; // the text ValueAt returned last
};

} // namespace tarvik
