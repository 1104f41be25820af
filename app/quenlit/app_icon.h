#pragma once
// The program's icon, drawn in code so that it needs no image plugin: the
// same picture as quenlit.svg (a blue tile, two text lines, a magnifier).

#include <QIcon>
#include <QImage>

namespace quenlit {

// The picture, `size` pixels square (size > 0), transparent around the tile.
// Needs no application object, so build tools can draw it.
QImage DrawAppIcon(int size);

// The picture in the sizes desktops ask for. Needs a QGuiApplication.
QIcon AppIcon();

}  // namespace quenlit
