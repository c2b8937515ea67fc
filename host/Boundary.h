// Every operation the host calls runs through guarded() (platform/Guard.h): an exception never
// crosses the interface; it goes to the crash reporter (and so to the host window) and the
// operation returns its empty result. The interface-query helpers live here too.
#pragma once

#include "platform/Guard.h"

#include <tarvik/tarvik.h>

#include <QString>

#include <functional>
#include <initializer_list>

namespace tarvik {

bool sameGuid(const TGuid* a, const TGuid& b);

struct InterfaceAnswer {
    const TGuid& iid;
    void* object;
};
// A query-interface answer: the object of the first matching identifier, or no interface.
int32_t answerQuery(const TGuid* iid, void** object,
                    std::initializer_list<InterfaceAnswer> answers);

// The component-reference interface of a plug-in object: it yields the object itself and
// answers queries as the object's main interface does.
class ComponentReference final : public IComponentReference {
public:
    using Query = std::function<int32_t(const TGuid*, void**)>;
    ComponentReference(void* component, Query query)
        : m_component(component), m_query(std::move(query)) {}

    int32_t QueryInterface(const TGuid* iid, void** object) override {
        return m_query(iid, object);
    }
    int32_t AddRef() override { return -1; }
    int32_t Release() override { return -1; }
    void* GetComponent() override { return m_component; }

private:
    void* m_component;
    Query m_query;
};

} // namespace tarvik
