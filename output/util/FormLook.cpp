#include "FormLook.h"

#include "Folders.h"

#include "platform/IniFile.h"

#include <QPalette>
#include <QWidget>

namespace tarvik {
namespace {

constexpr int kDefaultBackground = 14869218; // 0xE2E2E2

QColor colourOfNumber(int number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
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

} // namespace tarvik
