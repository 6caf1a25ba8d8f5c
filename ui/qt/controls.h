// The control kinds of the form that plain Qt widgets do not cover as they
// are: a push button that is never default, a multi-line box and a label
// that keep what the program wrote byte for byte, the editable combo box,
// the report-view list and the tab control.
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <string>
#include <string_view>

#include "ui/written_text.h"

class QAbstractItemView;
class QStackedWidget;
class QTabBar;

namespace ui {

// A push button. It is never a default button, so Enter never presses it.
// (The arrow keys, which would move the focus to the next button, never
// reach it: the window's key map keeps them.)
class PushButton : public QPushButton {
    Q_OBJECT

public:
    PushButton(const QString& caption, QWidget* parent);
};

// The multi-line edit box. A plain text widget turns CR LF into paragraph
// breaks, so the box keeps its exact content beside what it displays, and
// that content is what the control services read back. While the box is
// hidden its display is not kept up to date (laying out text nobody sees
// costs time and memory); it catches up when the box is shown.
class MultiLineEditBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineEditBox(QWidget* parent);

    [[nodiscard]] std::string Bytes() const;
    void SetBytes(std::string bytes);
    void AppendBytes(std::string_view bytes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowCaretAtEnd();
    // Every edit of the document, the user's and the program's, gives it a
    // new revision: it tells whether the box still shows what was written.
    [[nodiscard]] int Revision() const;

    WrittenText<int> written_;
    bool displayBehind_ = false;
};

// A label whose caption the program writes as bytes.
class Label : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    [[nodiscard]] std::string Bytes() const;
    void SetBytes(std::string bytes);
    // The width of the one-line plain caption, as sizeHint() gives it, which
    // lays the text out three times (for the width, for the height of one
    // line and for the narrowest width).
    [[nodiscard]] int CaptionWidth() const;

private:
    WrittenText<QString> written_;
};

class EditBox;

// A drop-down combo box whose list is made the first time it is needed, not
// with the control: the list's window, its view and its lines' delegate cost
// more to make than the rest of the combo box, and most drop-downs are never
// opened. The list is made when the pointer first comes over the combo box
// (well before a click opens it), when it is asked to drop down (by a key or
// a program), and with the window while assistive technology is on. Each
// line of the list is one pixel taller than the toolkit's default. Picking an
// item by selecting it in the closed list, as assistive technology does,
// makes it current, as a click in the open list does.
class DropDown : public QComboBox {
    Q_OBJECT

public:
    explicit DropDown(QWidget* parent);

    // The list, made now if it was not yet.
    QAbstractItemView* List();
    // Whether the list is dropped down. Never makes it.
    [[nodiscard]] bool ListShown() const;
    // The height of one line of the list. Never makes it.
    [[nodiscard]] int LineHeight() const;
    // An event filter for the list, installed on it when it is made.
    void SetListFilter(QObject* filter);

    void showPopup() override;

protected:
    bool event(QEvent* event) override;

private:
    QAbstractItemView* list_ = nullptr;
    QObject* listFilter_ = nullptr;
};

// A drop-down list the user can only pick from. Its caption runs from the
// frame to the arrow: the style's own field, a few pixels narrower, cuts
// the last character of a caption that fills the box ("一词一换" at the
// default font), where Windows shows it whole.
class PickList : public DropDown {
    Q_OBJECT

public:
    using DropDown::DropDown;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A drop-down combo box with an editable field. The field is the form's own
// edit box, so that it stays as quick as the boxes whatever it holds; the
// list, its lines and the drop-down are the toolkit's. Picking an item puts
// its text in the field; what is typed there picks nothing. As in the
// toolkit's own editable combo box, the combo box holds the focus and hands
// the field its keys, input method and focus changes, so that assistive
// technology meets one control, named once.
class EditableComboBox : public DropDown {
    Q_OBJECT

public:
    explicit EditableComboBox(QWidget* parent);

    [[nodiscard]] EditBox* Field() const { return field_; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Drawn and measured as a combo box with an editable field.
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceField();
    void ShowItem(int index);

    EditBox* field_;
};

// The header of the report-view list. Qt sizes header sections with a bold
// copy of the font (for styles that embolden a highlighted section); this
// header never highlights, so it sizes them with the font it paints in, and
// a bold Chinese face is never loaded for it.
class ReportHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit ReportHeader(QWidget* parent);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

// The report-view list: grid lines, a header whose clicks do nothing, one
// selected row at most, painted in the first cell only and only while the
// list has the focus. The row under the pointer is hot: its first cell is
// underlined and the pointer becomes a hand; resting on a row selects it, and
// a single click activates it.
class ReportListView : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kHoverSelectDelay = 400;  // ms the pointer rests before the row is selected

    explicit ReportListView(QWidget* parent);

    [[nodiscard]] int HotRow() const { return hotRow_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetHotRow(int row);

    QTimer hoverTimer_;
    int hotRow_ = -1;
};

// A page of the tab control. It covers the whole control and draws the pane
// frame below the tab strip; its children are placed in the tab control's
// coordinates.
class TabPage : public QWidget {
    Q_OBJECT

public:
    TabPage(QTabBar* bar, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTabBar* bar_;
};

// The tab control. Its pages cover the whole control, tab strip included, so
// a page's children are placed in the tab control's own coordinates. Picking
// a tab hides every other page with everything on it.
class PageTabs : public QWidget {
    Q_OBJECT

public:
    explicit PageTabs(QWidget* parent);

    QWidget* AddPage(const QString& title);
    [[nodiscard]] QWidget* Page(int index) const;
    [[nodiscard]] int PageCount() const;
    [[nodiscard]] int CurrentIndex() const;
    void SetCurrentIndex(int index);
    [[nodiscard]] QTabBar* TabBar() const { return bar_; }

signals:
    void CurrentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* bar_;
    QStackedWidget* pages_;
};

}  // namespace ui
