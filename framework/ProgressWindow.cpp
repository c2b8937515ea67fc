#include "ProgressWindow.h"

#include "platform/Edition.h"

#include <algorithm>

namespace tarvik {
namespace {

// Deliberately never destroyed at exit: its view is a window, and Qt is gone by then.
TFmJdt* g_window = nullptr;

std::function<std::unique_ptr<ProgressView>()>& viewFactory() {
    static std::function<std::unique_ptr<ProgressView>()> factory;
    return factory;
}

} // namespace

TFmJdt::TFmJdt(std::unique_ptr<ProgressView> view) : m_view(std::move(view)) {}

TFmJdt::~TFmJdt() = default;

void TFmJdt::setProgress(int percent) {
    m_progress = std::clamp(percent, 0, kMaximum);
    if (m_view) {
        m_view->setProgress(m_progress);
    }
}

void TFmJdt::setVisible(bool visible) {
    if (visible && !m_visible) {
        setProgress(0); // every showing starts from an empty bar
    }
    m_visible = visible;
    if (m_view) {
        m_view->setVisible(visible);
    }
}

void TFmJdt::Advance(int step, bool show) {
    if (isEarlyBuild()) {
        // The earlier window knows no scheme and no nesting; hiding it also empties the bar.
        setVisible(show);
        setProgress(std::min(m_progress + step, kMaximum));
        if (!show) {
            setProgress(0);
        }
        return;
    }
    if (isScheme) {
        return;
    }
    if (!Nested) {
        setVisible(show);
    }
    int next = m_progress + step;
    if (next >= kMaximum) {
        setProgress(kMaximum);
    } else if (!(Nested && m_progress >= kNestedLimit)) {
        setProgress(next);
    }
}

TFmJdt* FmJdt() { return g_window; }

TFmJdt& ensureFmJdt() {
    if (!g_window) {
        auto& factory = viewFactory();
        g_window = new TFmJdt(factory ? factory() : nullptr);
    }
    return *g_window;
}

void destroyFmJdt() {
    delete g_window;
    g_window = nullptr;
}

void setProgressViewFactory(std::function<std::unique_ptr<ProgressView>()> factory) {
    viewFactory() = std::move(factory);
}

} // namespace tarvik
