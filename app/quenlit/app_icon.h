#pragma once
// The window icon, drawn in code so that it needs no image plugin: the same
// picture as quenlit.svg (a blue tile, two text lines, a magnifier).

#include <QIcon>

namespace quenlit {

QIcon AppIcon();

}  // namespace quenlit
