#include "ProgressBarView.h"

#include "platform/Guard.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace tarvik {
namespace {

// The bar window itself: a lowered panel holding a navy gauge that shows its percentage.
class ProgressBarWindow final : public GuardedEvents<QWidget> {
public:
    ProgressBarWindow() {
        setWindowTitle(QStringLiteral("进度显示"));
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        setFixedSize(341, 29);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QFrame(this);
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
            move(screen->availableGeometry().center() - rect().center());
        }
    }

    void setProgress(int percent) {
        m_bar->setValue(percent);
        m_bar->repaint();
    }

private:
    QProgressBar* m_bar = nullptr;
};

class ProgressBarView final : public ProgressView {
public:
    ProgressBarView() : m_window(std::make_unique<ProgressBarWindow>()) {}

    ~ProgressBarView() override {
        // A window outliving the application (at process exit) cannot be deleted any more.
        if (!QCoreApplication::instance()) {
            (void)m_window.release();
        }
    }

    void setVisible(bool visible) override { m_window->setVisible(visible); }
    void setProgress(int percent) override { m_window->setProgress(percent); }

private:
    std::unique_ptr<ProgressBarWindow> m_window;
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

std::unique_ptr<QWidget> makeProgressBarWindow(int percent) {
    auto window = std::make_unique<ProgressBarWindow>();
    window->setProgress(percent);
    return window;
}

} // namespace tarvik
