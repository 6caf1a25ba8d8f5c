// The scenarios of the end-to-end driver, one file each; main.cpp picks one
// by its name on the command line.
#pragma once

#include <string>

namespace e2e {

void ScenarioRun();
void ScenarioCloseEarly();
void ScenarioWindow();
void ScenarioFocus();
void ScenarioMinimise();
void ScenarioAccessibility();
void ScenarioPages();
void ScenarioRandomInput();
void ScenarioTour(const std::wstring& directory);

}  // namespace e2e
