// The earlier build's input form of a rebar support item: the rebar support's inputs on the
// earlier edit form frame. Its validation adds the tube check to the numeric edits' checks and
// only then copies the inputs into the item.
#pragma once

#include "EarlyKxEditForm.h"
#include "SteelBracketFields.h"

#include <memory>

namespace tarvik {

class TSteelBracket;

namespace early {

class TFm_SteelBracket : public TfrmKxEditForm {
    Q_OBJECT

public:
    explicit TFm_SteelBracket(QWidget* owner = nullptr);
    ~TFm_SteelBracket() override;

    void ObjectToForm() override;
    bool ValidateForm() override;

    SteelBracketFields& fields() const { return *m_fields; }

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void BitBtn2Click() override;

private:
    TSteelBracket& bracket() const;

    std::unique_ptr<SteelBracketFields> m_fields;
};

} // namespace early
} // namespace tarvik
