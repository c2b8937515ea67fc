// The progress window that long actions and report writers advance step by step. One window
// serves the whole plug-in: the first item that needs it makes it, any item's destruction
// destroys it. Its look (a small borderless bar) is a view the forms layer installs; without
// one the window keeps its state and shows nothing.
#pragma once

#include <functional>
#include <memory>

namespace tarvik {

// What a person sees of the progress window.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setProgress(int percent) = 0;
};

class TFmJdt {
public:
    static constexpr int kMaximum = 100;
    // While nested, the bar stops short of this until a step reaches the end.
    static constexpr int kNestedLimit = 60;

    explicit TFmJdt(std::unique_ptr<ProgressView> view = nullptr);
    ~TFmJdt();

    // While set, Advance does nothing.
    bool isScheme = false;
    // While set, Advance leaves the window's visibility alone and stops the bar at 60.
    bool Nested = false;

    // Shows (or hides) the window unless nested, then moves the bar by step. The earlier
    // build's window has no scheme and no nesting, and hiding it empties the bar.
    void Advance(int step, bool show);

    int progress() const { return m_progress; }
    // The gauge itself; callers set it to 100 and 0 at the end of an action.
    void setProgress(int percent);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

private:
    std::unique_ptr<ProgressView> m_view;
    int m_progress = 0;
    bool m_visible = false;
};

// The process-wide window; null when none exists.
TFmJdt* FmJdt();
// The window, made when none exists.
TFmJdt& ensureFmJdt();
void destroyFmJdt();

// How windows get their view; installed by the forms layer when the library loads.
void setProgressViewFactory(std::function<std::unique_ptr<ProgressView>()> factory);

} // namespace tarvik
