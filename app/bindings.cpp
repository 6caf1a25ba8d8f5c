#include "app/bindings.h"

#include <new>

#include "sim/routines.h"
#include "values/fatal_error.h"

namespace app {

namespace {

constexpr Binding kBindings[] = {
    {u"按钮1", Event::Clicked, sim::OnStartClicked},
    {u"按钮3", Event::Clicked, sim::BuildProxyTable},  // hidden: OnLoadTick calls it directly
    {u"时钟__1", Event::Ticked, sim::OnLoadTick},
    {u"时钟1", Event::Ticked, sim::OnClickTick},
};

}  // namespace

std::span<const Binding> Bindings() {
    return kBindings;
}

void RunRoutine(void (*routine)()) {
    try {
        routine();
    } catch (const std::bad_alloc&) {
        values::OutOfMemory();
    }
}

void StartUp(const StartUpSteps& steps) {
    steps.bindRoutines();
    RunRoutine(sim::OnWindowCreated);
    steps.show();
}

}  // namespace app
