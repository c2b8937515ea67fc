// The input form of a rebar support item: the loads, the beam's and the column's sections, and
// the rule that keeps the model lists in step with the chosen section kind.
#pragma once

#include "KxEditForm.h"
#include "SteelBracketFields.h"

#include <memory>

namespace tarvik {

class TSteelBracket;

class TFm_SteelBracket : public TfrmKxEditForm {
    Q_OBJECT

public:
    using Member = SteelBracketFields::Member;

    explicit TFm_SteelBracket(QWidget* owner = nullptr);
    ~TFm_SteelBracket() override;

    void ObjectToForm() override;
    void FormToObject() override;
    // The scheme of the rebar supports: the templates extracted from the scheme folder's
    // archive, the document title, the ten template chapters and the calculation chapter.
    void WriteScheme(RichEdit& output, SchemeWriter& scheme) override;

    // Fills the member's model list for a rolled kind (0 to 2) or enables its tube diameters (3);
    // any other position changes nothing.
    void ApplySectionKind(Member member, int kind);
    // The member's model label names a rolled kind (0 to 2) as "<kind>:"; a tube leaves it.
    void NameModels(Member member, int kind);
    // Whether each member chosen as a tube has an outer diameter above its inner one; when not,
    // the person is told and the inner diameter takes the focus, and when closing (confirming)
    // the close that follows is refused.
    bool TubeCheck(bool closing);

    // The hidden "测试" button.
    QWidget* testButton() const { return m_testButton; }

protected:
    void FormShow() override;
    void BtnCalClick() override;
    void BtnCalJJClick() override;
    void BtnOkClick() override;
    void btnSchemeClick() override;

private:
    TSteelBracket* bracket() const;
    void addTestButton();
    void btn_exceptionClick();

    std::unique_ptr<SteelBracketFields> m_inputs;
    QWidget* m_testButton = nullptr;
};

} // namespace tarvik
