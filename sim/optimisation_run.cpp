#include "sim/routines.h"

namespace sim {

void OnStartClicked() {}

void OnClickTick() {}

}  // namespace sim
