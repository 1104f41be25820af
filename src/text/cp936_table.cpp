#include "text/cp936_table.h"

namespace quenlit {

const Cp936Table& Cp936Table::Get() {
  static constinit const Cp936Table table(kData);
  return table;
}

}  // namespace quenlit
