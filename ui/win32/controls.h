// The form's control kinds as native Windows controls: one thin class per
// kind, each with the window class, styles and set-up of its kind and a few
// typed methods over its messages. The window's registry creates them from
// the form (NativeControl::Create) in their order; what a control is asked
// for after that (its text, its rows, its routine, its pages) is its class's.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form.h"
#include "ui/written_text.h"

namespace ui::win32 {

// Where a control is created and what it is created with.
struct ControlSite {
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;
    RECT place{};  // in the parent's client coordinates, in pixels
    int id = 0;
    HFONT font = nullptr;
    // A memory device context with `font` selected, to measure texts with
    // before a control exists.
    HDC measure = nullptr;
    int dpi = 96;

    // The pixels of `length` at 96 dots per inch on this screen.
    [[nodiscard]] int Scale(int length) const { return MulDiv(length, dpi, 96); }
};

class NativeControl {
public:
    virtual ~NativeControl() = default;
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    // The native control for `form` (of any kind but a timer), or null when
    // the system cannot create it.
    static std::unique_ptr<NativeControl> Create(const FormControl& form, const ControlSite& site);

    [[nodiscard]] HWND Hwnd() const { return hwnd_; }
    [[nodiscard]] const FormControl& Form() const { return form_; }

protected:
    struct Styles {
        const wchar_t* windowClass = nullptr;
        DWORD style = 0;
        DWORD exStyle = 0;
    };

    explicit NativeControl(const FormControl& form) : form_(form) {}

    // The window class and styles of the kind; WS_CHILD and WS_VISIBLE come
    // from the form.
    [[nodiscard]] virtual Styles KindStyles() const = 0;
    // The text the window is created with: the form's, by default.
    [[nodiscard]] virtual std::wstring InitialText() const;
    // The width and height the window is created with: the place's, by default.
    [[nodiscard]] virtual int Width(const ControlSite& site) const { return site.place.right - site.place.left; }
    [[nodiscard]] virtual int Height(const ControlSite& site) const { return site.place.bottom - site.place.top; }
    // What the kind sets up once the window exists; false fails the creation.
    virtual bool SetUp(const ControlSite&) { return true; }

private:
    bool Make(const ControlSite& site);

    const FormControl& form_;
    HWND hwnd_ = nullptr;
};

// The tab control and its pages: one child window per tab, on which that
// page's controls lie. It never takes the focus from a click; on a page
// without controls the main window gives it the keys, and it then draws the
// focus around the selected tab.
class PageTabs : public NativeControl {
public:
    explicit PageTabs(const FormControl& form) : NativeControl(form) {}

    [[nodiscard]] const std::vector<HWND>& Pages() const { return pages_; }
    // The page area's origin in the tab control: a page's controls lie this
    // far from where the form places them.
    [[nodiscard]] POINT PageOrigin() const { return pageOrigin_; }
    [[nodiscard]] int Current() const;
    void SetCurrent(int index);
    // Shows page `index` and hides every other with everything on it; the
    // picked one shows first, so that the focus has somewhere to go when the
    // page that held it disappears.
    void ShowOnly(int index);

protected:
    Styles KindStyles() const override;
    bool SetUp(const ControlSite& site) override;

private:
    std::vector<HWND> pages_;
    POINT pageOrigin_{0, 0};
};

// A frame with a caption around other controls.
class GroupBox : public NativeControl {
public:
    explicit GroupBox(const FormControl& form) : NativeControl(form) {}

protected:
    Styles KindStyles() const override;
};

// Controls whose text the program reads and writes as bytes. What was
// written is read back exactly as long as the control still shows it; what
// the user typed is converted.
class TextControl : public NativeControl {
public:
    [[nodiscard]] std::string Text() const;
    void SetText(std::string_view bytes);

protected:
    explicit TextControl(const FormControl& form) : NativeControl(form) {}
    // Records `bytes` as what the control now shows.
    void Written(std::string bytes);

private:
    WrittenText<std::wstring> written_;
};

// A label with a background of its own.
class Label : public TextControl {
public:
    explicit Label(const FormControl& form) : TextControl(form) {}

protected:
    Styles KindStyles() const override;
};

// A label over its parent's background; a caption wider than its place
// widens it.
class TransparentLabel : public TextControl {
public:
    explicit TransparentLabel(const FormControl& form) : TextControl(form) {}

protected:
    Styles KindStyles() const override;
    int Width(const ControlSite& site) const override;
};

// The edit controls: no length limit, and text can be added at the end.
class EditControl : public TextControl {
public:
    // Adds `bytes` at the end, where the caret goes; it cannot be undone.
    void AppendText(std::string_view bytes);

protected:
    explicit EditControl(const FormControl& form) : TextControl(form) {}
    bool SetUp(const ControlSite& site) override;
};

// A single-line edit box that scrolls to its caret.
class EditBox : public EditControl {
public:
    explicit EditBox(const FormControl& form) : EditControl(form) {}

protected:
    Styles KindStyles() const override;
};

// A multi-line edit box: lines wrap at its width, and it scrolls to the
// caret without bars.
class MultiLineEditBox : public EditControl {
public:
    explicit MultiLineEditBox(const FormControl& form) : EditControl(form) {}

protected:
    Styles KindStyles() const override;
};

// A push button that is never the default button, so Enter never presses it.
class PushButton : public NativeControl {
public:
    using Routine = std::function<void()>;

    explicit PushButton(const FormControl& form) : NativeControl(form) {}

    void OnClick(Routine routine) { routine_ = std::move(routine); }
    [[nodiscard]] const Routine& BoundRoutine() const { return routine_; }
    // Runs the routine, as the button's click does.
    void Clicked();

protected:
    Styles KindStyles() const override;
    bool SetUp(const ControlSite& site) override;

private:
    Routine routine_;
};

// The combo boxes: the form's items, in lines a pixel taller than the
// system's, and a drop-down the height of kDroppedDownHeight.
class ComboBox : public NativeControl {
public:
    [[nodiscard]] bool DroppedDown() const;
    void CloseDropDown();

protected:
    explicit ComboBox(const FormControl& form) : NativeControl(form) {}
    std::wstring InitialText() const override { return {}; }
    int Height(const ControlSite& site) const override;
    bool SetUp(const ControlSite& site) override;
};

// A drop-down list: one of its items is always picked, the form's at first.
class PickList : public ComboBox {
public:
    explicit PickList(const FormControl& form) : ComboBox(form) {}

protected:
    Styles KindStyles() const override;
    bool SetUp(const ControlSite& site) override;
};

// A drop-down list with a field that takes any text, the form's at first.
class EditableComboBox : public ComboBox {
public:
    explicit EditableComboBox(const FormControl& form) : ComboBox(form) {}

protected:
    Styles KindStyles() const override;
    bool SetUp(const ControlSite& site) override;
};

// The report-view list: the form's columns, grid lines, one row selected,
// the row under the pointer picked.
class ReportListView : public NativeControl {
public:
    // The message that HoldRedraw posts to the main window, whose wParam is
    // the list's id: the window hands it to ResumeRedraw.
    static constexpr UINT kResumeRedrawMessage = WM_APP + 2;

    explicit ReportListView(const FormControl& form) : NativeControl(form) {}

    // Removes every row; the columns and their headers stay.
    void Clear();
    // Adds a row of empty cells after the last and returns its index.
    int AddRow();
    // Shows the control text `text` in a cell; a cell the list does not have
    // is left alone.
    void SetCell(int row, int column, std::string_view text);
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] int ColumnCount() const;
    // Draws the list again only once the loop runs: a routine's run of
    // changes (a hundred rows, five hundred cells) is drawn once, not change
    // by change. Its rows change at once all the same.
    void HoldRedraw();
    void ResumeRedraw();

protected:
    Styles KindStyles() const override;
    bool SetUp(const ControlSite& site) override;

private:
    bool redrawHeld_ = false;
};

}  // namespace ui::win32
