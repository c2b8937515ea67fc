// The program's icon, drawn rather than stored, so the window and the desktop entry show the
// same picture at any size without an image plug-in.
#pragma once

#include <QIcon>
#include <QImage>

namespace tarvik::desk {

QImage drawDeskIcon(int size);
// The icon at the sizes a desktop asks for.
QIcon deskIcon();
// "Add a calculation item": a page with a green plus.
QIcon addItemIcon();

} // namespace tarvik::desk
