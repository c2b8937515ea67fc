// The earlier build's input form of a steel member item: the steel member's inputs on the
// simpler form frame, with no section-modulus check and no refusal to close.
#pragma once

#include "PKxSc.h"
#include "SteelStableFields.h"

#include <memory>

namespace tarvik::early {

class Tfm_SteelStable : public TFm_PKxSc {
    Q_OBJECT

public:
    explicit Tfm_SteelStable(QWidget* owner = nullptr);
    ~Tfm_SteelStable() override;

    void ObjectToForm() override;
    void FormToObject() override;

    SteelStableFields& fields() const { return *m_fields; }

protected:
    void FormShow() override;
    void Frame_tool1BitBtn2Click() override;

private:
    std::unique_ptr<SteelStableFields> m_fields;
};

} // namespace tarvik::early
