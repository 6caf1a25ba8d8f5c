#include "ui/control_services.h"

#include <QIcon>
#include <QLabel>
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
    return QByteArrayView(text.data(), static_cast<qsizetype>(values::Terminated(text).size()));
}

values::Text ToText(const QByteArray& bytes) {
    return values::Text(bytes.constData(), static_cast<size_t>(bytes.size()));
}

[[noreturn]] void NoSuchControl(ControlRef control, const char* kind) {
    qFatal("the main window has no %s named %s", kind,
           qPrintable(QString::fromUtf16(control.data(), static_cast<qsizetype>(control.size()))));
}

template <typename T>
T* Find(ControlRef control, const char* kind) {
    MainWindow* window = MainWindow::Instance();
    auto* object = window ? qobject_cast<T*>(window->Control(control)) : nullptr;
    if (!object)
        NoSuchControl(control, kind);
    return object;
}

QObject* FindTextControl(ControlRef control) {
    MainWindow* window = MainWindow::Instance();
    QObject* object = window ? window->Control(control) : nullptr;
    if (!qobject_cast<EditBox*>(object) && !qobject_cast<MultiLineEditBox*>(object) && !qobject_cast<QLabel*>(object))
        NoSuchControl(control, "edit box or label");
    return object;
}

// A single-line box or a label shows text, not bytes: bytes that no
// character stands for are shown as a replacement character. So the bytes
// last written are kept beside the text they were shown as, and read back as
// long as the control still shows that text; once the user changes it, the
// control reads as what it shows.
constexpr char kWrittenBytes[] = "qorvane_written_bytes";
constexpr char kWrittenShown[] = "qorvane_written_shown";

QString Shown(QObject* object) {
    if (auto* edit = qobject_cast<EditBox*>(object))
        return edit->text();
    return static_cast<QLabel*>(object)->text();
}

void KeepWritten(QObject* object, const QByteArray& bytes) {
    object->setProperty(kWrittenBytes, bytes);
    object->setProperty(kWrittenShown, Shown(object));
}

QByteArray Written(QObject* object) {
    const QVariant bytes = object->property(kWrittenBytes);
    const QString shown = Shown(object);
    if (bytes.isValid() && object->property(kWrittenShown).toString() == shown)
        return bytes.toByteArray();
    return EncodeText(shown);
}

}  // namespace

values::Text GetControlText(ControlRef control) {
    QObject* object = FindTextControl(control);
    if (auto* buffer = qobject_cast<MultiLineEditBox*>(object))
        return ToText(buffer->Bytes());
    return ToText(Written(object));
}

void SetControlText(ControlRef control, std::string_view text) {
    QObject* object = FindTextControl(control);
    const QByteArray bytes = Bytes(text).toByteArray();
    if (auto* buffer = qobject_cast<MultiLineEditBox*>(object)) {
        buffer->SetBytes(bytes);
        return;
    }
    if (auto* edit = qobject_cast<EditBox*>(object))
        edit->setText(DecodeText(bytes));  // the caret at the start
    else
        static_cast<QLabel*>(object)->setText(DecodeText(bytes));
    KeepWritten(object, bytes);
}

void SetTimerPeriod(ControlRef timer, int32_t period) {
    Find<FormTimer>(timer, "timer")->SetPeriod(period);
}

void AppendEditText(ControlRef control, std::string_view text) {
    QObject* object = FindTextControl(control);
    if (auto* buffer = qobject_cast<MultiLineEditBox*>(object)) {
        buffer->AppendBytes(Bytes(text).toByteArray());
    } else if (auto* edit = qobject_cast<EditBox*>(object)) {
        const QByteArray before = Written(object);
        const QByteArray bytes = Bytes(text).toByteArray();
        edit->append(DecodeText(bytes));
        KeepWritten(object, before + bytes);
    } else {
        NoSuchControl(control, "edit box");
    }
}

void ClearRows(ControlRef list) {
    Find<ReportListView>(list, "list view")->setRowCount(0);
}

int32_t AddRow(ControlRef list) {
    auto* view = Find<ReportListView>(list, "list view");
    const int row = view->rowCount();
    view->insertRow(row);
    return row;
}

void SetCellText(ControlRef list, int32_t row, int32_t column, std::string_view text) {
    auto* view = Find<ReportListView>(list, "list view");
    if (row < 0 || row >= view->rowCount() || column < 0 || column >= view->columnCount())
        return;  // a cell the list does not have: nothing to show it in
    QTableWidgetItem* item = view->item(row, column);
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
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral(u"确定"));
    ok->setIcon(QIcon());  // no icon on the box, nor on its button
    box.exec();
    SettleAccessibilityBridge();  // the key that closed the box, while the box still exists
}

values::Text ProgramText(std::u16string_view text) {
    return ToText(EncodeText(QStringView(text.data(), static_cast<qsizetype>(text.size()))));
}

}  // namespace ui
