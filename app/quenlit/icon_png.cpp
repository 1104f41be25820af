// Build tool: writes the program's icon as a PNG file of a given size, for
// the icon theme's fixed-size folders.
//   quenlit-icon-png SIZE FILE

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app_icon.h"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size <= 0 || size > 1024) {
    std::fputs("usage: quenlit-icon-png SIZE FILE (SIZE 1 to 1024)\n", stderr);
    return 2;
  }
  if (!quenlit::DrawAppIcon(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "quenlit-icon-png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
