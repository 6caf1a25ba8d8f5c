/*
 * Translates keys between Qt and the window by a linear scan of one table, matching on either
 * column. Backtab has no row, so each function deals with it by itself.
 */
#include "ui/qt/keys.h"

#include <QKeyEvent>

namespace ui {

namespace {

struct KeyName {
    Key key;
    Qt::Key toolkit;
};

// Each key stands once in either column, so the first match is the only one in both directions.
constexpr KeyName kKeys[] = {
    {Key::Tab, Qt::Key_Tab},       {Key::Enter, Qt::Key_Return},     {Key::KeypadEnter, Qt::Key_Enter},
    {Key::Escape, Qt::Key_Escape}, {Key::Space, Qt::Key_Space},      {Key::Left, Qt::Key_Left},
    {Key::Right, Qt::Key_Right},   {Key::Up, Qt::Key_Up},            {Key::Down, Qt::Key_Down},
    {Key::PageUp, Qt::Key_PageUp}, {Key::PageDown, Qt::Key_PageDown}, {Key::F4, Qt::Key_F4},
};

}  // namespace

Key KeyOf(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backtab)
        return Key::Tab;
    for (const KeyName& name : kKeys) {
        if (name.toolkit == event.key())
            return name.key;
    }
    return Key::Other;
}

// Ctrl+Backtab gives kShift | kCtrl even when Qt reports only Control held.
Modifiers ModifiersOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    // Shift+Tab arrives as Backtab, with or without the Shift it took.
    return (held & Qt::ShiftModifier || event.key() == Qt::Key_Backtab ? kShift : 0u)
           | (held & Qt::ControlModifier ? kCtrl : 0u) | (held & Qt::AltModifier ? kAlt : 0u);
}

ToolkitKey ToolkitKeyOf(Key key, bool shift) {
    // Must come before the scan, whose Tab row would give plain Key_Tab.
    if (key == Key::Tab && shift)
        return {Qt::Key_Backtab, {}};
    for (const KeyName& name : kKeys) {
        if (name.key == key)
            return {name.toolkit, key == Key::KeypadEnter ? Qt::KeypadModifier : Qt::NoModifier};
    }
    // Key::Other has no row and ends here, as Key_unknown without modifiers.
    return {};
}

}  // namespace ui
