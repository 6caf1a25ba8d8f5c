// The program's event bindings: which event of which control runs which
// routine, and start-up, which delivers the one event that is no control's.
// Five events have routines: the window's created event, which StartUp
// delivers, and the four control events of Bindings(), which each front end
// connects to its own buttons and timers. No other event runs a routine.
#pragma once

#include <functional>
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

// The four control events and their routines.
[[nodiscard]] std::span<const Binding> Bindings();

// Runs a routine as its event does. A std::bad_alloc out of it (thrown by
// the toolkit, which allocates without `new`) ends the routine where it was
// thrown and is reported as memory running out (values::OutOfMemory), before
// it reaches the toolkit's event loop.
void RunRoutine(void (*routine)());

// What a front end does at start-up, with the window built and hidden.
struct StartUpSteps {
    std::function<void()> bindRoutines;  // connects Bindings() to the window's controls
    std::function<void()> show;          // shows the window where the form places it
};

// Start-up once the window is built, hidden, in its order: the routines
// bound, then the created event delivered while the window is still hidden
// (sim::OnWindowCreated, which starts the load timer), then the window shown,
// so that the first tick comes from the event loop. Both programs and the
// contract suite's drivers start the window through this sequence.
void StartUp(const StartUpSteps& steps);

}  // namespace app
