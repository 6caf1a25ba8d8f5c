#include "sim/routines.h"

namespace sim {

void OnLoadTick() {}

void BuildProxyTable() {}

}  // namespace sim
