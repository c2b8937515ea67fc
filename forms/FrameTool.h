// The button strip of the earlier build's simpler form frame: save and load defaults on the
// left, the report and "确定" on the right. The form it is embedded in runs the buttons.
#pragma once

#include <QFrame>

#include <memory>

class QPushButton;

namespace Ui {
class TFrame_tool;
}

namespace tarvik {

class TFrame_tool : public QFrame {
    Q_OBJECT

public:
    explicit TFrame_tool(QWidget* parent = nullptr);
    ~TFrame_tool() override;

    // "存为默认值", "调取默认值", "生成计算书" and "确定" (the default button).
    QPushButton* BitBtn1() const;
    QPushButton* BitBtn2() const;
    QPushButton* BitBtn3() const;
    QPushButton* BitBtn4() const;

private:
    std::unique_ptr<Ui::TFrame_tool> m_ui;
};

} // namespace tarvik
