#include "ProgressBarView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace tarvik {
namespace {

class ProgressBarView final : public ProgressView {
public:
    ProgressBarView() : m_owned(new QWidget), m_window(*m_owned) {
        m_window.setWindowTitle(QStringLiteral("进度显示"));
        m_window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        m_window.setFixedSize(341, 29);
        auto* layout = new QHBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QFrame(&m_window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(panel);
        auto* panelLayout = new QHBoxLayout(panel);
        panelLayout->setContentsMargins(1, 1, 1, 1);
        m_bar = new QProgressBar(panel);
        m_bar->setRange(0, TFmJdt::kMaximum);
        m_bar->setValue(0);
        m_bar->setTextVisible(true);
        m_bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: navy; }"));
        panelLayout->addWidget(m_bar);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            m_window.move(screen->availableGeometry().center() - m_window.rect().center());
        }
    }

    ~ProgressBarView() override {
        // A window outliving the application (at process exit) cannot be deleted any more.
        if (!QCoreApplication::instance()) {
            m_owned.release();
        }
    }

    void setVisible(bool visible) override {
        m_window.setVisible(visible);
    }

    void setProgress(int percent) override {
        m_bar->setValue(percent);
        m_bar->repaint();
    }

private:
    std::unique_ptr<QWidget> m_owned;
    QWidget& m_window;
    QProgressBar* m_bar = nullptr;
};

} // namespace

void installProgressBarView() {
    setProgressViewFactory([]() -> std::unique_ptr<ProgressView> {
        // Headless there is nothing to show; the window keeps its state all the same.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
            QGuiApplication::platformName() == QLatin1String("offscreen")) {
            return nullptr;
        }
        return std::make_unique<ProgressBarView>();
    });
}

} // namespace tarvik
