#include "ProgressBarView.h"

#include "platform/Guard.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace tarvik {
namespace {

// A gauge that writes its percentage in the middle, in white over the navy bar and in navy
// over the empty part, so the figure stays readable wherever the bar ends.
class Gauge final : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = rect();
        const int span = maximum() - minimum();
        const int filled = span > 0 ? area.width() * (value() - minimum()) / span : 0;
        const QRect done(area.left(), area.top(), filled, area.height());
        const QString figure = QStringLiteral("%1%").arg(value());
        painter.fillRect(area, Qt::white);
        painter.fillRect(done, kBarColour);
        painter.setPen(kBarColour);
        painter.drawText(area, Qt::AlignCenter, figure);
        painter.setClipRect(done);
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, figure);
    }

private:
    static constexpr Qt::GlobalColor kBarColour = Qt::darkBlue; // navy
};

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
        m_bar = new Gauge(panel);
        m_bar->setRange(0, TFmJdt::kMaximum);
        m_bar->setValue(0);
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
