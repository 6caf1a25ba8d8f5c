// What assistive technology (a screen reader, through AT-SPI on Linux) sees
// of the main window.
#pragma once

namespace ui {

// Installs the accessible interfaces of the window's own control kinds: the
// window is a frame named by its title, each tab page a pane named by its tab,
// and controls that stay hidden for the window's whole life are left out.
// Safe to call more than once.
void InstallAccessibility();

}  // namespace ui
