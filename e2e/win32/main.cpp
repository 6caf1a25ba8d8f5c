// Drives qorvane-seo.exe from outside, as a user would (program.h), through
// one scenario picked by its name:
//
//   e2e_driver run          start-up, the proxy list, a run to the daily limit, Esc
//   e2e_driver close-early  Esc during the loading run
//   e2e_driver window       the frame, place, size and pages, and the border of every edit
//                           box of page 1 on screen (at the prefix's dots per inch)
//   e2e_driver focus        the focus after each message box, closed by Enter, Esc and a
//                           click, and after a box over a box, with keys and clicks as
//                           the keyboard and mouse send them
//   e2e_driver minimise     the focus after minimise and restore
//   e2e_driver accessibility the names and roles a screen reader reads, asked from this
//                           process as a screen reader asks them, the page tabs included
//   e2e_driver pages        the pages turned by Ctrl+Tab, Ctrl+PageDown, Ctrl+Shift+Tab and
//                           Ctrl+PageUp from every kind of control and from the empty pages:
//                           the page shown, the focus, what a screen reader hears, Tab after
//                           a turn, and the arrows on the tab strip
//   e2e_driver random_input a random session of keys, clicks, typed and pasted text and
//                           message boxes answered, then Esc: the program never ends on the
//                           way and ends at Esc with 0 (QORVANE_RANDOM_SEED, QORVANE_RANDOM_STEPS)
//   e2e_driver tour DIR     shows each page in turn for a screenshot: writes DIR\pageN.ready
//                           and waits for DIR\pageN.done
//
// Prints what it checks; exits 0 when every check held. Whenever the
// program ends otherwise than the scenario expects, its error output is
// printed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "e2e/win32/program.h"
#include "e2e/win32/scenarios.h"

namespace {

struct Scenario {
    const wchar_t* name;
    void (*run)();
};

const Scenario kScenarios[] = {
    {L"run", e2e::ScenarioRun},
    {L"close-early", e2e::ScenarioCloseEarly},
    {L"window", e2e::ScenarioWindow},
    {L"focus", e2e::ScenarioFocus},
    {L"minimise", e2e::ScenarioMinimise},
    {L"accessibility", e2e::ScenarioAccessibility},
    {L"pages", e2e::ScenarioPages},
    {L"random_input", e2e::ScenarioRandomInput},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    e2e::ReadDpi();
    const std::wstring scenario = argc > 1 ? argv[1] : L"run";
    bool known = false;
    for (const Scenario& entry : kScenarios) {
        if (scenario == entry.name) {
            entry.run();
            known = true;
        }
    }
    if (scenario == L"tour" && argc > 2) {
        e2e::ScenarioTour(argv[2]);
        known = true;
    }
    if (!known)
        e2e::Fatal("unknown scenario");
    std::printf("%d failed\n", e2e::Failures());
    return e2e::Failures() == 0 ? 0 : 1;
}
