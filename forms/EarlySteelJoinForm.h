// The earlier build's input form of a steel connection item: the connection's inputs on the
// simpler form frame, with no diameter cross-check and no refusal to close.
#pragma once

#include "PKxSc.h"
#include "SteelJoinFields.h"

#include <memory>

namespace tarvik::early {

class Tfm_SteelJoin : public TFm_PKxSc {
    Q_OBJECT

public:
    explicit Tfm_SteelJoin(QWidget* owner = nullptr);
    ~Tfm_SteelJoin() override;

    void ObjectToForm() override;
    void FormToObject() override;

    SteelJoinFields& fields() const { return *m_fields; }

protected:
    void FormShow() override;

private:
    std::unique_ptr<SteelJoinFields> m_fields;
};

} // namespace tarvik::early
