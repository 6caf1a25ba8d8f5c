// How the program reports the errors it cannot go on from. Each front end
// implements it in its program.cpp, and calls it at start-up.
#pragma once

namespace app {

// Reports the program's fatal errors (an index outside a text array, memory
// that runs out) in a modal error box "错误" with one button "确定", and ends
// the process with exit code 1 once the box is answered. The form's timers
// stop before the box opens, so that no routine runs behind it. Sets aside
// the memory that the box needs, given back just before it opens. Needs the
// toolkit up.
void ReportFatalErrorsInABox();

}  // namespace app
