#include "SteelBracketForm.h"

#include "ListPosition.h"

#include "KxEdit.h"
#include "SchemeWriter.h"
#include "SmallDigit.h"
#include "ui_SteelBracketForm.h"

#include "modules/Dm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "output/util/Folders.h"
#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/FormatPattern.h"
#include "platform/Guard.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"
#include "platform/SchemeArchive.h"
#include "platform/TemplateArchive.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

namespace tarvik {
namespace {

using Panel = Ui::SteelBracketPanel;

// Each numeric edit, the item's value it shows and the range it accepts (both bounds
// included), in the order the values are copied.
struct EditField {
    TKxEdit* Panel::*edit;
    double (TSteelBracket::*get)() const;
    void (TSteelBracket::*set)(double);
    double min;
    double max;
};

const EditField kEditFields[] = {
    {&Panel::Edt_P, &TSteelBracket::P, &TSteelBracket::setP, 1, 30},
    {&Panel::Edt_L, &TSteelBracket::l, &TSteelBracket::setL, 0.5, 15},
    {&Panel::Edt_r4, &TSteelBracket::r4, &TSteelBracket::setR4, 8, 800},
    {&Panel::Edt_r3, &TSteelBracket::r3, &TSteelBracket::setR3, 6, 798},
    {&Panel::Edt_r2, &TSteelBracket::r2, &TSteelBracket::setR2, 8, 800},
    {&Panel::Edt_r1, &TSteelBracket::r1, &TSteelBracket::setR1, 6, 798},
    {&Panel::Edt_Load, &TSteelBracket::Load, &TSteelBracket::setLoad, 0.5, 10},
    {&Panel::Edt_b, &TSteelBracket::b, &TSteelBracket::setB, 0.3, 15},
    {&Panel::Edt_Q, &TSteelBracket::Q, &TSteelBracket::setQ, 1, 30},
    {&Panel::Edt_S, &TSteelBracket::s, &TSteelBracket::setS, 80, 2000},
    {&Panel::Edt_H, &TSteelBracket::H, &TSteelBracket::setH, 0.5, 10},
};

// The unit captions whose square sits apart as a small "2" over the blank in the caption.
struct Superscript {
    QLabel* Panel::*caption;
    QLabel* Panel::*two;
};
const Superscript kSuperscripts[] = {
    {&Panel::Lbl_Load, &Panel::Lbl_Load2},
    {&Panel::Lbl_Q, &Panel::Lbl_Q2},
    {&Panel::Lbl_P, &Panel::Lbl_P2},
    {&Panel::Lbl_S, &Panel::Lbl_S2},
};

constexpr int kClientWidth = 634;
constexpr int kClientHeight = 519;
const char* const kSchematic = "1.1.01.jpg";

// Ctrl+Alt+left click on the button panel (without Shift) shows or hides the test button.
class TestButtonToggle : public QObject {
public:
    TestButtonToggle(QWidget& button, QObject* owner) : QObject(owner), m_button(button) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            Qt::KeyboardModifiers held =
                press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
            if (press->button() == Qt::LeftButton &&
                held == (Qt::ControlModifier | Qt::AltModifier)) {
                m_button.setVisible(m_button.isHidden());
            }
        }
        return false;
    }

private:
    QWidget& m_button;
};

double valueOf(const TKxEdit& edit) {
    return parseFloat(edit.text()).value_or(0);
}

} // namespace

TFm_SteelBracket::TFm_SteelBracket(QWidget* owner)
    : TfrmKxEditForm(owner), m_ui(std::make_unique<Panel>()) {
    m_ui->setupUi(addClientPanel());
    setWindowTitle(QStringLiteral("钢筋支架计算"));
    // The frame's size less what the smaller client area of this form does not need.
    resize(kClientWidth, kClientHeight);
    BtnCalJJ()->show();
    btnScheme()->show();
    addTestButton();

    for (const EditField& field : kEditFields) {
        TKxEdit& edit = *(m_ui.get()->*field.edit);
        edit.setMinValue(field.min);
        edit.setMaxValue(field.max);
        edit.setIsCheckDataValidatiy(true);
    }
    for (const Superscript& s : kSuperscripts) {
        attachSmallDigit(*(m_ui.get()->*s.caption), *(m_ui.get()->*s.two));
    }
    for (Member member : {Member::Beam, Member::Column}) {
        MemberControls c = controls(member);
        connect(
            c.kinds, &QComboBox::activated, this,
            guardedSlot<int>("TFm_SteelBracket.Cbb_SectionCharacterSelect",
                             [this, member](int index) { SectionCharacterSelect(member, index); }));
        connect(c.models, &QComboBox::activated, this, [this] { DataChanged = true; });
    }
}

TFm_SteelBracket::~TFm_SteelBracket() = default;

TFm_SteelBracket::MemberControls TFm_SteelBracket::controls(Member member) const {
    Panel& ui = *m_ui;
    if (member == Member::Beam) {
        return {ui.Cbb_SectionCharacter1,
                ui.Lbl_SteelType1,
                ui.Cbb_SteelType1,
                ui.Lbl_r1,
                ui.Edt_r1,
                ui.Lbl_r2,
                ui.Edt_r2};
    }
    return {ui.Cbb_SectionCharacter2,
            ui.Lbl_SteelType2,
            ui.Cbb_SteelType2,
            ui.Lbl_r3,
            ui.Edt_r3,
            ui.Lbl_r4,
            ui.Edt_r4};
}

TSteelBracket* TFm_SteelBracket::bracket() const {
    return qobject_cast<TSteelBracket*>(CalcObj);
}

void TFm_SteelBracket::ApplySectionKind(Member member, int kind) {
    MemberControls c = controls(member);
    bool rolled = isRolledSection(kind);
    if (!rolled && kind != kSectionTube) {
        return;
    }
    c.modelLabel->setEnabled(rolled);
    c.models->setEnabled(rolled);
    c.innerLabel->setEnabled(!rolled);
    c.inner->setEnabled(!rolled);
    c.outerLabel->setEnabled(!rolled);
    c.outer->setEnabled(!rolled);
    if (!rolled) {
        return; // a tube keeps the models listed for the last rolled kind
    }
    // Refilling is the form's doing, not a change of the person's: the hooked change marker must
    // not hear it.
    QSignalBlocker quiet(c.models);
    c.models->clear();
    SectionModelList list = Dm() ? Dm()->FillSectionModels(kind) : SectionModelList{};
    c.models->addItems(list.captions);
    if (c.models->count() > 0) {
        c.models->setCurrentIndex(0);
    }
    FitComboDropWidth(*c.models);
}

void TFm_SteelBracket::NameModels(Member member, int kind) {
    MemberControls c = controls(member);
    if (isRolledSection(kind)) {
        c.modelLabel->setText(c.kinds->itemText(kind) + QStringLiteral(":"));
    }
}

void TFm_SteelBracket::SectionCharacterSelect(Member member, int index) {
    NameModels(member, index);
    ApplySectionKind(member, index);
    DataChanged = true;
}

void TFm_SteelBracket::ObjectToForm() {
    TfrmKxEditForm::ObjectToForm();
    TSteelBracket* item = bracket();
    if (!item) {
        return;
    }
    const std::pair<Member, std::pair<int, int>> members[] = {
        {Member::Beam, {item->Sc1(), item->SteelType1()}},
        {Member::Column, {item->Sc2(), item->SteelType2()}},
    };
    for (const auto& [member, positions] : members) {
        showStoredPosition(*controls(member).kinds, positions.first);
        // The model list's label names the kind the item holds, not the kind the form was
        // drawn with: an I-beam's models under "等边角钢:" would be misread.
        NameModels(member, positions.first);
        ApplySectionKind(member, positions.first);
    }
    for (const auto& [member, positions] : members) {
        showStoredPosition(*controls(member).models, positions.second);
    }
    for (const EditField& field : kEditFields) {
        (m_ui.get()->*field.edit)->setText(formatFixed((item->*field.get)(), 2));
    }
}

void TFm_SteelBracket::FormToObject() {
    TfrmKxEditForm::FormToObject();
    TSteelBracket* item = bracket();
    if (!item) {
        return;
    }
    MemberControls beam = controls(Member::Beam);
    MemberControls column = controls(Member::Column);
    item->setSc1(beam.kinds->currentIndex());
    item->setSc2(column.kinds->currentIndex());
    item->setSteelType1(beam.models->currentIndex());
    item->setSteelType2(column.models->currentIndex());
    item->setSc1s(beam.kinds->currentText());
    item->setSc2s(column.kinds->currentText());
    item->setSteelType1s(beam.models->currentText());
    item->setSteelType2s(column.models->currentText());
    for (const EditField& field : kEditFields) {
        (item->*field.set)(valueOf(*(m_ui.get()->*field.edit)));
    }
}

bool TFm_SteelBracket::TubeCheck(bool closing) {
    for (Member member : {Member::Beam, Member::Column}) {
        MemberControls c = controls(member);
        if (c.kinds->currentIndex() == kSectionTube && valueOf(*c.outer) - valueOf(*c.inner) <= 0) {
            ShowInfo(QStringLiteral("钢管外径应大于内径！"));
            c.inner->setFocus();
            // Only the close that confirming asks for right after is refused: a refusal left
            // standing by another button would swallow the next valid "确定".
            if (closing) {
                AllowClose = false;
            }
            return false;
        }
    }
    return true;
}

void TFm_SteelBracket::FormShow() {
    TfrmKxEditForm::FormShow();
    if (CalcObj) {
        QString schematic = CalcObj->PicPath() + QLatin1String(kSchematic);
        if (QFileInfo(schematic).isFile()) {
            m_ui->Img_CalExpress->setPixmap(QPixmap(schematic));
        }
    }
    if (TSteelBracket* item = bracket()) {
        ApplySectionKind(Member::Beam, m_ui->Cbb_SectionCharacter1->currentIndex());
        showStoredPosition(*m_ui->Cbb_SteelType1, item->SteelType1());
        ApplySectionKind(Member::Column, m_ui->Cbb_SectionCharacter2->currentIndex());
        showStoredPosition(*m_ui->Cbb_SteelType2, item->SteelType2());
    }
    DataChanged = false;
}

void TFm_SteelBracket::BtnCalClick() {
    if (TubeCheck(false)) {
        TfrmKxEditForm::BtnCalClick();
    }
}

void TFm_SteelBracket::BtnOkClick() {
    if (TubeCheck(true)) {
        TfrmKxEditForm::BtnOkClick();
    }
}

void TFm_SteelBracket::btnSchemeClick() {
    if (TubeCheck(false)) {
        TfrmKxEditForm::btnSchemeClick();
    }
}

void TFm_SteelBracket::WriteScheme(RichEdit& output, SchemeWriter& scheme) {
    TfrmKxEditForm::WriteScheme(output, scheme);
    FormToObject();
    TSteelBracket* item = bracket();
    if (!item) {
        throw Error(QStringLiteral("The rebar support form has no item to write a scheme of"));
    }
    const QString archive = SchemeDataFolder() + scheme::archiveFileName();
    try {
        extractArchive(archive, QString::fromLatin1(scheme::kArchivePassword),
                       scheme.templateFolder());
    } catch (const Error& error) {
        throw SchemeFileError(archive, error.message());
    }

    scheme.WriteSchemeLine(QStringLiteral("      钢筋工程施工专项方案"), 2, kSchemeDocumentTitle);
    // Moved out whole, so that the next heading does not carry the title again.
    scheme.moveIntoWord(scheme.scratch());

    static const char16_t* const kTitles[] = {
        u"编制依据", u"工程概况", u"施工准备",         u"施工方法", u"设计、规范及其他要求",
        u"质量标准", u"成品保护", u"应注意的质量问题", u"质量记录", u"安全文明施工",
    };
    QTextDocument chapterDocument;
    RichEdit chapter(chapterDocument);
    int n = 1;
    for (const char16_t* title : kTitles) {
        scheme.WriteTemplateSection(n++, chapter, QString::fromUtf16(title), *item);
        PasteInto(chapter, output);
    }
    scheme.WriteCalcSection(chapter, *item, n);
    PasteInto(chapter, output);
}

void TFm_SteelBracket::BtnCalJJClick() {
    if (TubeCheck(false)) {
        TFm_KxForm::BtnCalJJClick();
    }
}

void TFm_SteelBracket::addTestButton() {
    auto* button = new QPushButton(QStringLiteral("测试"), KxPanel1());
    button->setObjectName(QStringLiteral("btn_exception"));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->hide();
    if (auto* buttons = qobject_cast<QBoxLayout*>(KxPanel1()->layout())) {
        buttons->insertWidget(buttons->indexOf(BtnCal()), button);
    }
    connect(button, &QPushButton::clicked, this,
            guardedSlot("TFm_SteelBracket.btn_exceptionClick", [this] { btn_exceptionClick(); }));
    m_testButton = button;
    KxPanel1()->installEventFilter(new TestButtonToggle(*button, this));
}

void TFm_SteelBracket::btn_exceptionClick() {
    // A deliberate failure that shows the crash reporting works end to end.
    long double result = checkedDivide(1.0L, 0.0L, QStringLiteral("1/0"));
    ShowInfo(formatGeneral(result));
}

} // namespace tarvik
