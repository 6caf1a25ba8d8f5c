// What assistive technology (a screen reader, through AT-SPI on Linux) sees
// of the main window.
#pragma once

namespace ui {

// Installs the accessible interfaces of the window's own control kinds: the
// window is a frame named by its title, each tab page a nameless filler that
// a screen reader passes over (the tab strip says which page is picked), and
// controls that stay hidden for the window's whole life are left out.
// Safe to call more than once.
void InstallAccessibility();

// While a screen reader, or any other client of the accessibility bus,
// listens for events, the toolkit's bridge to that bus (AT-SPI) holds every
// key press and release: it asks the accessibility registry whether a
// listener takes the key, keeps a copy of it meanwhile, and hands the copy to
// its window when the answer comes. A copy whose window is gone by then (the
// Enter that closed a message box, whose box is destroyed as soon as it
// closes) or that still waits when the program ends (the Esc that closed the
// window) is never freed, and LeakSanitizer reports it at exit. On a busy
// machine the answer often comes that late.
//
// The registry answers on the bridge's connection in the order it was asked,
// so a call of the program's own on that connection comes back after the
// answers to every key before it; their handlers then hand the keys to their
// windows while those still exist.
//
// Call it when a message box has closed (before the box is destroyed) and
// when the loop has ended (before the window is). Nothing when assistive
// technology is off.
void SettleAccessibilityBridge();

}  // namespace ui
