#include "SmallDigit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace tarvik {
namespace {

constexpr int kDigitPixels = 9;

class SmallDigitPlacer : public QObject {
public:
    SmallDigitPlacer(QLabel& caption, QLabel& digit, DigitPlace where)
        : QObject(&caption), m_caption(caption), m_digit(digit), m_place(where) {
        QFont font = digit.font();
        font.setPixelSize(kDigitPixels);
        digit.setFont(font);
        digit.setParent(&caption);
        digit.adjustSize();
        caption.installEventFilter(this);
        place();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
            event->type() == QEvent::FontChange) {
            place();
        }
        return false;
    }

private:
    void place() {
        QString text = m_caption.text();
        int blank = text.lastIndexOf(QLatin1Char(' '));
        QFontMetrics metrics(m_caption.font());
        QRect content = m_caption.contentsRect();
        int textWidth = metrics.horizontalAdvance(text);
        int left = content.left();
        if (m_caption.alignment() & Qt::AlignRight) {
            left = content.right() - textWidth;
        }
        int top = content.top() + (content.height() - metrics.height()) / 2;
        int y = m_place == DigitPlace::Exponent ? top - 2
                                                : top + metrics.height() - m_digit.height() + 2;
        m_digit.move(left + metrics.horizontalAdvance(text.left(blank)), y);
        m_digit.raise();
        m_digit.show();
    }

    QLabel& m_caption;
    QLabel& m_digit;
    DigitPlace m_place;
};

} // namespace

void attachSmallDigit(QLabel& caption, QLabel& digit, DigitPlace place) {
    new SmallDigitPlacer(caption, digit, place);
}

} // namespace tarvik
