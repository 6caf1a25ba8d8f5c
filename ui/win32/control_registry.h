// The controls of the form as the window holds them: each native control
// under its form name, the tab control's pages under theirs (u"选择夹1.2"),
// and the timers. Built once, with the window; the window, its keyboard and
// the control services all find their controls here, by name, or by id
// (ui/win32/control_ids.h) where a message names a control by its id.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/form.h"
#include "ui/win32/controls.h"
#include "ui/win32/form_timer.h"

namespace ui::win32 {

class ControlRegistry {
public:
    ControlRegistry() = default;
    ControlRegistry(const ControlRegistry&) = delete;
    ControlRegistry& operator=(const ControlRegistry&) = delete;

    // Creates every control of the form on `site.parent`, the window, in
    // their z-order (CreationOrder), each at its place at `site.dpi`, with the
    // pages of the tab control; and a timer for each timer of the form, whose
    // ticks come to the window. False when the system cannot create one.
    bool Create(const ControlSite& site);

    // The native control with this name, a page (u"选择夹1.2") included; null
    // for a timer or a name the form does not hold.
    [[nodiscard]] HWND Hwnd(std::u16string_view name) const;

    // The control of each kind with this name; any other name is a
    // programming error, which ends the process.
    [[nodiscard]] TextControl& TextControlNamed(std::u16string_view name) const;
    [[nodiscard]] EditControl& EditNamed(std::u16string_view name) const;
    [[nodiscard]] PushButton& ButtonNamed(std::u16string_view name) const;
    [[nodiscard]] ReportListView& ListNamed(std::u16string_view name) const;
    [[nodiscard]] FormTimer& TimerNamed(std::u16string_view name) const;

    // The form's description of the control with this name, or null.
    [[nodiscard]] const FormControl* FormControlNamed(std::u16string_view name) const;
    // The button, or the list, with this id; null for another id.
    [[nodiscard]] PushButton* ButtonWithId(int id) const;
    [[nodiscard]] ReportListView* ListWithId(int id) const;
    // The combo box that `control`, one of FormControls(), is; null for a
    // control of another kind.
    [[nodiscard]] ComboBox* ComboBoxOf(const FormControl& control) const;

    [[nodiscard]] PageTabs& Tabs() const { return *tabs_; }
    [[nodiscard]] FormTimers& Timers() { return timers_; }

private:
    // The form's controls in the order they are created: each new control
    // goes below its siblings, so this is their z-order.
    static std::vector<size_t> CreationOrder(std::span<const FormControl> form);
    // The form's index of the control named `name`, or none.
    [[nodiscard]] const size_t* IndexOf(std::u16string_view name) const;
    template <class T>
    T& Require(std::u16string_view name, std::initializer_list<Kind> kinds, const char* what) const;
    template <class T>
    T* WithId(int id, Kind kind) const;

    std::vector<std::unique_ptr<NativeControl>> controls_;  // in the form's order; null for a timer
    std::vector<FormTimer*> timerAt_;                        // in the form's order; null for a control
    std::unordered_map<std::u16string, size_t> byName_;
    std::unordered_map<std::u16string, HWND> pages_;
    FormTimers timers_;
    PageTabs* tabs_ = nullptr;
};

}  // namespace ui::win32
