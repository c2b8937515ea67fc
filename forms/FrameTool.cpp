/*
 * Wraps the Designer-made button strip and hands out its four buttons, so the embedding form can
 * connect them. The strip owns its generated ui object.
 */
#include "FrameTool.h"

#include "ui_FrameTool.h"

namespace tarvik {

TFrame_tool::TFrame_tool(QWidget* parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::TFrame_tool>()) {
    m_ui->setupUi(this);
}

TFrame_tool::~TFrame_tool() = default;

QPushButton* TFrame_tool::BitBtn1() const {
    return m_ui->BitBtn1;
}
QPushButton* TFrame_tool::BitBtn2() const {
    return m_ui->BitBtn2;
}
QPushButton* TFrame_tool::BitBtn3() const {
    return m_ui->BitBtn3;
}
QPushButton* TFrame_tool::BitBtn4() const {
    return m_ui->BitBtn4;
}

} // namespace tarvik
