/*
 * Carries out the program's reads and writes of the main window's controls, which it names by
 * UTF-16 strings instead of widget pointers. Each call looks its name up afresh in the one
 * MainWindow instance and casts the result to the widget kind it needs, so the window must exist
 * first; a failed match ends the process. Text crosses as bytes: edit boxes and labels take and
 * return them directly, while list cells and message boxes get them decoded for display.
 */
#include "ui/control_services.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidgetItem>

#include "ui/qt/accessibility.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/form_timer.h"
#include "ui/qt/main_window.h"
#include "ui/qt/text_codec.h"

namespace ui {

namespace {

QByteArrayView Bytes(std::string_view text) {
    // Only the length is taken from Terminated; the view still points into the caller's storage,
    // so it must not outlive that text.
    return QByteArrayView(text.data(), static_cast<qsizetype>(values::Terminated(text).size()));
}

values::Text ToText(const QByteArray& bytes) {
    return values::Text(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Being noreturn lets callers go on as if their cast had succeeded, with no fallback value to
// return.
[[noreturn]] void NoSuchControl(ControlRef control, const char* kind) {
    qFatal("the main window has no %s named %s", kind,
           qPrintable(QString::fromUtf16(control.data(), static_cast<qsizetype>(control.size()))));
}

QObject* Lookup(ControlRef control) {
    MainWindow* window = MainWindow::Instance();
    return window ? window->Control(control) : nullptr;
}

template <typename T>
T* Find(ControlRef control, const char* kind) {
    // The cast gives null for a null object as well as for a wrong kind, so a missing window and a
    // mistyped name end in the same message.
    auto* object = qobject_cast<T*>(Lookup(control));
    if (!object)
        NoSuchControl(control, kind);
    return object;
}

}  // namespace

// Each text control keeps what the program wrote into it byte for byte
// (ui/written_text.h) and answers with its bytes.

values::Text GetControlText(ControlRef control) {
    QObject* object = Lookup(control);
    std::string bytes;
    if (auto* edit = qobject_cast<EditBox*>(object))
        bytes = edit->bytes();
    else if (auto* buffer = qobject_cast<MultiLineEditBox*>(object))
        bytes = buffer->Bytes();
    else if (auto* label = qobject_cast<Label*>(object))
        bytes = label->Bytes();
    else
        NoSuchControl(control, "edit box or label");
    return values::Text(bytes.data(), bytes.size());
}

void SetControlText(ControlRef control, std::string_view text) {
    QObject* object = Lookup(control);
    // An owned copy, because the control takes the bytes over by move and keeps them after the
    // caller's text is gone.
    std::string bytes(values::Terminated(text));
    if (auto* edit = qobject_cast<EditBox*>(object))
        edit->setBytes(std::move(bytes));
    else if (auto* buffer = qobject_cast<MultiLineEditBox*>(object))
        buffer->SetBytes(std::move(bytes));
    else if (auto* label = qobject_cast<Label*>(object))
        label->SetBytes(std::move(bytes));
    else
        NoSuchControl(control, "edit box or label");
}

void SetTimerPeriod(ControlRef timer, int32_t period) {
    Find<FormTimer>(timer, "timer")->SetPeriod(period);
}

void AppendEditText(ControlRef control, std::string_view text) {
    QObject* object = Lookup(control);
    if (auto* buffer = qobject_cast<MultiLineEditBox*>(object))
        buffer->AppendBytes(values::Terminated(text));
    else if (auto* edit = qobject_cast<EditBox*>(object))
        edit->appendBytes(values::Terminated(text));
    else
        NoSuchControl(control, "edit box");
}

void ClearRows(ControlRef list) {
    // Dropping the rows this way keeps the columns and their headings, which clear() would not.
    Find<ReportListView>(list, "list view")->setRowCount(0);
}

int32_t AddRow(ControlRef list) {
    auto* view = Find<ReportListView>(list, "list view");
    // The count before the insertion is the new row's index: with 3 rows, the new one goes in at 3
    // and 3 is returned.
    const int row = view->rowCount();
    view->insertRow(row);
    return row;
}

void SetCellText(ControlRef list, int32_t row, int32_t column, std::string_view text) {
    auto* view = Find<ReportListView>(list, "list view");
    if (row < 0 || row >= view->rowCount() || column < 0 || column >= view->columnCount())
        return;  // a cell the list does not have: nothing to show it in
    QTableWidgetItem* item = view->item(row, column);
    // A row from AddRow has no items yet, so the first write to a cell creates one, which the
    // table then owns; later writes reuse it.
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // cells are never edited
        view->setItem(row, column, item);
    }
    item->setText(DecodeText(Bytes(text)));
}

int32_t RowCount(ControlRef list) {
    return Find<ReportListView>(list, "list view")->rowCount();
}

void ShowMessage(std::string_view text) {
    // No owner window: the box is centred on the screen and application modal,
    // so the main window is disabled until it is dismissed.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(u"信息："), DecodeText(Bytes(text)), QMessageBox::Ok);
    // Without this the box could take text that looks like markup for rich text and hide its tags.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral(u"确定"));
    ok->setIcon(QIcon());  // no icon on the box, nor on its button
    // Runs a nested event loop until the box closes, so timers and other events are still handled
    // before this call returns.
    box.exec();
    SettleAccessibilityBridge();  // the key that closed the box, while the box still exists
}

values::Text ProgramText(std::u16string_view text) {
    return ToText(EncodeText(QStringView(text.data(), static_cast<qsizetype>(text.size()))));
}

}  // namespace ui
