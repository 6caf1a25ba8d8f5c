// The program's event bindings: which event of which control runs which
// routine. Each front end connects them to its own controls' events; no
// other event of any control runs a routine. The window's created event runs
// sim::OnWindowCreated, which start-up calls once the window is built.
#pragma once

#include <span>
#include <string_view>

namespace app {

enum class Event {
    Clicked,  // a button is pressed
    Ticked,   // a timer's periodic event
};

struct Binding {
    std::u16string_view control;
    Event event;
    void (*routine)();
};

[[nodiscard]] std::span<const Binding> Bindings();

// Runs a routine as its event does. A std::bad_alloc out of it (thrown by
// the toolkit, which allocates without `new`) ends the routine where it was
// thrown and is reported as memory running out (values::OutOfMemory), before
// it reaches the toolkit's event loop.
void RunRoutine(void (*routine)());

}  // namespace app
