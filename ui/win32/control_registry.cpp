#include "ui/win32/control_registry.h"

#include <algorithm>

#include "ui/win32/control_ids.h"
#include "ui/window_rules.h"
#include "values/text.h"

namespace ui::win32 {

namespace {

[[noreturn]] void ProgrammingError(std::u16string_view name, const char* what) {
    std::string narrow;
    for (char16_t c : name)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    values::FatalError("the main window has no " + std::string(what) + " named " + narrow);
}

// One device context for measuring the labels' captions with the window's
// font: fetching each label's own costs round trips to the window server
// under Wine.
class MeasuringContext {
public:
    explicit MeasuringContext(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_)
            old_ = SelectObject(dc_, font);
    }
    ~MeasuringContext() {
        if (dc_) {
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    [[nodiscard]] HDC Dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace

bool ControlRegistry::Create(const ControlSite& window) {
    const std::span<const FormControl> form = FormControls();
    controls_.resize(form.size());
    timerAt_.assign(form.size(), nullptr);
    for (size_t index = 0; index < form.size(); ++index) {
        byName_[std::u16string(form[index].name)] = index;
        // The timers in the form's order: it numbers them.
        if (form[index].kind == Kind::Timer)
            timerAt_[index] = &timers_.Add(window.parent);
    }
    const MeasuringContext measure(window.font);
    for (size_t index : CreationOrder(form)) {
        const FormControl& control = form[index];
        // In the tab control's coordinates, which are the window's client
        // coordinates: the tab control sits at 0, 0.
        const Rect place = PlaceInWindow(control.name).value_or(control.place);
        ControlSite site = window;
        site.place = RECT{site.Scale(place.left), site.Scale(place.top), site.Scale(place.left + place.width),
                          site.Scale(place.top + place.height)};
        site.id = ControlId(index);
        site.measure = measure.Dc();
        if (const std::optional<int> page = PageOf(control.name)) {
            if (!tabs_)
                return false;
            site.parent = tabs_->Pages().at(static_cast<size_t>(*page));
            const POINT pageOrigin = tabs_->PageOrigin();
            OffsetRect(&site.place, -pageOrigin.x, -pageOrigin.y);
        }
        controls_[index] = NativeControl::Create(control, site);
        if (!controls_[index])
            return false;
        if (control.kind == Kind::Tab) {
            tabs_ = static_cast<PageTabs*>(controls_[index].get());
            for (size_t page = 0; page < tabs_->Pages().size(); ++page)
                pages_[PageName(control.name, static_cast<int>(page))] = tabs_->Pages()[page];
        }
    }
    return true;
}

// Tab and Shift+Tab follow the order of the controls among their siblings,
// and so does painting: the focus order first, then labels, then the group
// boxes from the innermost out, so frames lie under what they hold. A new
// window goes below its siblings, so creating the controls in this order
// gives it, without moving each afterwards (under Wine a move is a round trip
// to the window server for every control). First, above them, what the
// window holds outside the pages: the tab control, which holds the pages.
// The timers have no window.
std::vector<size_t> ControlRegistry::CreationOrder(std::span<const FormControl> form) {
    std::vector<size_t> order;
    const auto add = [&](size_t index) {
        if (form[index].kind != Kind::Timer && std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    };
    const auto inFocusOrder = [](std::u16string_view name) {
        const auto names = FocusOrder();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (size_t index = 0; index < form.size(); ++index) {
        if (form[index].kind == Kind::Tab
            || (form[index].kind != Kind::GroupBox && !PageOf(form[index].name) && !inFocusOrder(form[index].name)))
            add(index);
    }
    for (std::u16string_view name : FocusOrder()) {
        for (size_t index = 0; index < form.size(); ++index) {
            if (form[index].name == name)
                add(index);
        }
    }
    for (size_t index = 0; index < form.size(); ++index) {
        if (form[index].kind != Kind::GroupBox && PageOf(form[index].name).has_value())
            add(index);
    }
    for (size_t index = form.size(); index-- > 0;) {
        if (form[index].kind == Kind::GroupBox)
            add(index);
    }
    return order;
}

const size_t* ControlRegistry::IndexOf(std::u16string_view name) const {
    auto it = byName_.find(std::u16string(name));
    return it == byName_.end() ? nullptr : &it->second;
}

HWND ControlRegistry::Hwnd(std::u16string_view name) const {
    if (const size_t* index = IndexOf(name))
        return controls_[*index] ? controls_[*index]->Hwnd() : nullptr;
    auto page = pages_.find(std::u16string(name));
    return page == pages_.end() ? nullptr : page->second;
}

template <class T>
T& ControlRegistry::Require(std::u16string_view name, std::initializer_list<Kind> kinds, const char* what) const {
    const size_t* index = IndexOf(name);
    NativeControl* control = index ? controls_[*index].get() : nullptr;
    if (!control || std::find(kinds.begin(), kinds.end(), control->Form().kind) == kinds.end())
        ProgrammingError(name, what);
    return static_cast<T&>(*control);
}

TextControl& ControlRegistry::TextControlNamed(std::u16string_view name) const {
    return Require<TextControl>(name, {Kind::EditBox, Kind::MultiLineEdit, Kind::Label, Kind::TransLabel},
                                "edit box or label");
}

EditControl& ControlRegistry::EditNamed(std::u16string_view name) const {
    return Require<EditControl>(name, {Kind::EditBox, Kind::MultiLineEdit}, "edit box");
}

PushButton& ControlRegistry::ButtonNamed(std::u16string_view name) const {
    return Require<PushButton>(name, {Kind::Button}, "button");
}

ReportListView& ControlRegistry::ListNamed(std::u16string_view name) const {
    return Require<ReportListView>(name, {Kind::ListView}, "list view");
}

FormTimer& ControlRegistry::TimerNamed(std::u16string_view name) const {
    const size_t* index = IndexOf(name);
    if (!index || !timerAt_[*index])
        ProgrammingError(name, "timer");
    return *timerAt_[*index];
}

const FormControl* ControlRegistry::FormControlNamed(std::u16string_view name) const {
    const size_t* index = IndexOf(name);
    return index ? &FormControls()[*index] : nullptr;
}

template <class T>
T* ControlRegistry::WithId(int id, Kind kind) const {
    const FormControl* control = FormControlWithId(id);
    if (!control || control->kind != kind)
        return nullptr;
    return static_cast<T*>(controls_[static_cast<size_t>(control - FormControls().data())].get());
}

PushButton* ControlRegistry::ButtonWithId(int id) const {
    return WithId<PushButton>(id, Kind::Button);
}

ReportListView* ControlRegistry::ListWithId(int id) const {
    return WithId<ReportListView>(id, Kind::ListView);
}

ComboBox* ControlRegistry::ComboBoxOf(const FormControl& control) const {
    if (control.kind != Kind::PickList && control.kind != Kind::EditableCombo)
        return nullptr;
    return static_cast<ComboBox*>(controls_[static_cast<size_t>(&control - FormControls().data())].get());
}

}  // namespace ui::win32
