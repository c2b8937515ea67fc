#include "FormLook.h"

#include "Folders.h"

#include "platform/Codepage.h"
#include "platform/IniFile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace tarvik {
namespace {

constexpr int kDefaultBackground = 14869218; // 0xE2E2E2

QColor colourOfNumber(int number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// A font given in pixels counts in points at the desktop's 96 pixels per inch, as the forms'
// 12-pixel type is a 9-point one.
int pointSizeOf(const QFont& font) {
    if (font.pointSize() > 0) {
        return font.pointSize();
    }
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

} // namespace

QColor FormBackgroundColor() {
    IniFile para(HostFolder() + QStringLiteral("para.ini"));
    int number =
        para.readInteger(QStringLiteral("Mainskin"), QStringLiteral("bgcolor"), kDefaultBackground);
    // Above 0xFFFFFF (or negative) the number names a system colour, which has no meaning here.
    if (number < 0 || number > 0xFFFFFF) {
        number = kDefaultBackground;
    }
    return colourOfNumber(number);
}

void applyFormBackground(QWidget& window) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, FormBackgroundColor());
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

void FitComboDropWidth(QComboBox& combo) {
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i) {
        widest = std::max(widest, cp936ByteLength(combo.itemText(i)));
    }
    combo.view()->setMinimumWidth(widest * pointSizeOf(combo.font()));
}

} // namespace tarvik
