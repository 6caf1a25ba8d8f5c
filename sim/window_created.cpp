/*
 * Starts the timer that drives the loading run.
 */
#include "sim/routines.h"
#include "ui/control_services.h"

namespace sim {

void OnWindowCreated() {
    // A period of 1 still ticks at least 10 ms apart.
    ui::SetTimerPeriod(u"时钟__1", 1);
}

}  // namespace sim
