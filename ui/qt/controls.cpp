#include "ui/qt/controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTabBar>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>

#include "ui/qt/edit_box.h"
#include "ui/qt/text_codec.h"

namespace ui {

// ---------------------------------------------------------------- PushButton

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
}

// ---------------------------------------------------------------- Label

std::string Label::Bytes() const {
    return written_.Read(text(), [](const QString& shown) { return EncodeText(shown).toStdString(); });
}

void Label::SetBytes(std::string bytes) {
    setText(DecodeText(bytes));
    written_.Record(std::move(bytes), text());
}

int Label::CaptionWidth() const {
    Q_ASSERT(textFormat() == Qt::PlainText && !wordWrap() && !text().contains(u'&'));
    // The toolkit's label measures a caption in a box 2000 pixels wide, with
    // its margins, its indent (or half an x on each side when it has a frame
    // and no indent) and its centring left out.
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    int extra = 2 * margin() + margins.left() + margins.right();
    const Qt::Alignment align =
        QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = metrics.horizontalAdvance(u'x') - 2 * margin();
    if (indentation > 0 && (align & (Qt::AlignLeft | Qt::AlignRight)))
        extra += indentation;
    const int flags = static_cast<int>(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
    const int width = metrics.boundingRect(0, 0, 2000 - extra, 2000, flags, text()).width() + extra;
    return std::max(width, minimumWidth());
}

// ---------------------------------------------------------------- MultiLineEditBox

MultiLineEditBox::MultiLineEditBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);  // appended text is not recorded for undo
}

int MultiLineEditBox::Revision() const {
    return document()->revision();
}

std::string MultiLineEditBox::Bytes() const {
    return written_.Read(Revision(), [this](int) { return EncodeText(toPlainText()).toStdString(); });
}

void MultiLineEditBox::SetBytes(std::string bytes) {
    if (!isVisible()) {
        displayBehind_ = true;
    } else {
        setPlainText(DecodeText(bytes));
    }
    written_.Record(std::move(bytes), Revision());
}

void MultiLineEditBox::AppendBytes(std::string_view bytes) {
    std::string all = Bytes();
    all += bytes;
    if (!isVisible()) {
        displayBehind_ = true;
    } else {
        ShowCaretAtEnd();
        insertPlainText(DecodeText(bytes));
    }
    written_.Record(std::move(all), Revision());
}

void MultiLineEditBox::showEvent(QShowEvent* event) {
    if (displayBehind_) {
        displayBehind_ = false;
        std::string bytes = Bytes();
        setPlainText(DecodeText(bytes));
        ShowCaretAtEnd();
        written_.Record(std::move(bytes), Revision());
    }
    QPlainTextEdit::showEvent(event);
}

void MultiLineEditBox::ShowCaretAtEnd() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// ---------------------------------------------------------------- ReportListView

namespace {

// Paints the selection in the first cell of a row only, and only while the
// list has the focus; the hot row's first cell is underlined in the link colour.
class ReportItemDelegate : public QStyledItemDelegate {
public:
    explicit ReportItemDelegate(ReportListView* view) : QStyledItemDelegate(view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool firstCell = index.column() == 0;
        if (!firstCell || !view_->hasFocus())
            option->state &= ~QStyle::State_Selected;
        if (!firstCell)
            option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (firstCell && index.row() == view_->HotRow()) {
            option->font.setUnderline(true);
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
        }
    }

private:
    ReportListView* view_;
};

// The style of the list: the panel behind a selected row is painted as for
// any other row, so the item delegate alone decides where the selection shows.
class ReportListStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelItemViewRow) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
                QStyleOptionViewItem unselected = *item;
                unselected.state &= ~State_Selected;
                QProxyStyle::drawPrimitive(element, &unselected, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

}  // namespace

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QSize ReportHeader::sectionSizeFromContents(int logicalIndex) const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, option.text);
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, textSize, this);
}

ReportListView::ReportListView(QWidget* parent) : QTableWidget(parent) {
    auto* style = new ReportListStyle;
    style->setParent(this);
    setStyle(style);
    setHorizontalHeader(new ReportHeader(this));
    setItemDelegate(new ReportItemDelegate(this));
    setShowGrid(true);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTabKeyNavigation(false);  // Tab leaves the list instead of walking its cells
    setMouseTracking(true);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);  // pressable, but a click does nothing
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    hoverTimer_.setSingleShot(true);
    hoverTimer_.setInterval(kHoverSelectDelay);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] {
        if (hotRow_ >= 0)
            selectRow(hotRow_);
    });
}

void ReportListView::SetHotRow(int row) {
    if (row == hotRow_)
        return;
    hotRow_ = row;
    if (row >= 0) {
        viewport()->setCursor(Qt::PointingHandCursor);
        hoverTimer_.start();
    } else {
        viewport()->unsetCursor();
        hoverTimer_.stop();
    }
    viewport()->update();
}

void ReportListView::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    SetHotRow(rowAt(event->position().toPoint().y()));
}

void ReportListView::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()
        && !style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, this))
        emit activated(index);  // styles that activate on single click have done so already
}

void ReportListView::leaveEvent(QEvent* event) {
    QTableWidget::leaveEvent(event);
    SetHotRow(-1);
}

void ReportListView::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

void ReportListView::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

// ---------------------------------------------------------------- PageTabs

TabPage::TabPage(QTabBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {}

void TabPage::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.tabBarSize = bar_->size();
    option.tabBarRect = bar_->geometry();
    if (bar_->currentIndex() >= 0)
        option.selectedTabRect = bar_->tabRect(bar_->currentIndex()).translated(bar_->pos());
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    option.rect = rect().adjusted(0, bar_->height() - overlap, 0, 0);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

PageTabs::PageTabs(QWidget* parent)
    : QWidget(parent), bar_(new QTabBar(this)), pages_(new QStackedWidget(this)) {
    bar_->setFocusPolicy(Qt::NoFocus);  // Tab never stops on the tab strip
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    bar_->setUsesScrollButtons(false);  // four short titles always fit
    bar_->raise();
    // The strip's scroll buttons never show, but assistive technology lists them.
    for (QToolButton* button : bar_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        button->setAccessibleName(button->objectName() == QLatin1String("ScrollLeftButton") ? QStringLiteral(u"向左滚动")
                                                                                            : QStringLiteral(u"向右滚动"));
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        pages_->setCurrentIndex(index);
        emit CurrentChanged(index);
    });
}

QWidget* PageTabs::AddPage(const QString& title) {
    auto* page = new TabPage(bar_, pages_);
    pages_->addWidget(page);
    bar_->addTab(title);
    return page;
}

QWidget* PageTabs::Page(int index) const {
    return pages_->widget(index);
}

int PageTabs::PageCount() const {
    return pages_->count();
}

int PageTabs::CurrentIndex() const {
    return bar_->currentIndex();
}

void PageTabs::SetCurrentIndex(int index) {
    bar_->setCurrentIndex(index);
}

void PageTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pages_->setGeometry(rect());
    const QSize barSize = bar_->sizeHint();
    bar_->setGeometry(0, 0, std::min(width(), barSize.width()), barSize.height());
}

// ---------------------------------------------------------------- DropDown

namespace {

// List lines one pixel taller than the toolkit's default.
class DropDownLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 1);
    }
};

}  // namespace

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
    // A screen reader reads the lists when it meets the window: with
    // assistive technology on, they are made with the window, as the
    // toolkit's combo boxes make theirs (InstallAccessibility makes them
    // when it comes on later).
    if (QAccessible::isActive())
        List();
}

QAbstractItemView* DropDown::List() {
    if (list_)
        return list_;
    list_ = view();
    setItemDelegate(new DropDownLineDelegate(this));
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (list_->isVisible() || selected.indexes().isEmpty())
                    return;
                setCurrentIndex(selected.indexes().front().row());
            });
    if (listFilter_)
        list_->installEventFilter(listFilter_);
    return list_;
}

bool DropDown::ListShown() const {
    return list_ && list_->isVisible();
}

int DropDown::LineHeight() const {
    // The delegate answers without a view: the line of a default option.
    return DropDownLineDelegate().sizeHint(QStyleOptionViewItem(), model()->index(0, 0)).height();
}

void DropDown::SetListFilter(QObject* filter) {
    listFilter_ = filter;
    if (list_)
        list_->installEventFilter(filter);
}

void DropDown::showPopup() {
    List();
    QComboBox::showPopup();
}

bool DropDown::event(QEvent* event) {
    if (event->type() == QEvent::Enter)
        List();
    return QComboBox::event(event);
}

// ---------------------------------------------------------------- PickList

void PickList::paintEvent(QPaintEvent*) {
    // As the toolkit's combo box paints itself, the caption drawn as its
    // style draws it, in a field from one pixel inside the frame to the arrow.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const int frame = style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &option, this);
    const QRect caption(QPoint(frame + 1, field.top()), QPoint(arrow.left(), field.bottom()));
    painter.setClipRect(caption);
    style()->drawItemText(&painter, caption, QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter),
                          option.palette, isEnabled(), option.currentText);
}

// ---------------------------------------------------------------- EditableComboBox

EditableComboBox::EditableComboBox(QWidget* parent) : DropDown(parent), field_(new EditBox(QString(), this)) {
    field_->setFrame(false);  // the combo box draws the frame around it
    field_->setFocusProxy(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // A pick from the list, even of the item already current, shows it in the
    // field; so does a change of the current item by the keys or a program.
    connect(this, &QComboBox::activated, this, &EditableComboBox::ShowItem);
    connect(this, &QComboBox::currentIndexChanged, this, &EditableComboBox::ShowItem);
    PlaceField();
}

// The field's own handlers, reached without passing the event up to the
// combo box again as an unhandled key would be.
static bool FieldEvent(EditBox* field, QEvent* event) {
    return static_cast<QObject*>(field)->event(event);
}

bool EditableComboBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The field's editing keys are its own, not the window's shortcuts.
        FieldEvent(field_, event);
        if (event->isAccepted())
            return true;
        break;
    case QEvent::ContextMenu:
        // The menu key opens the field's menu, as a right click on it does.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            return FieldEvent(field_, event);
        break;
    default:
        break;
    }
    return DropDown::event(event);
}

void EditableComboBox::keyPressEvent(QKeyEvent* event) {
    // The field first; what it leaves (the arrows, F4) works the list.
    event->accept();
    FieldEvent(field_, event);
    if (!event->isAccepted()) {
        event->accept();
        QComboBox::keyPressEvent(event);
    }
}

void EditableComboBox::keyReleaseEvent(QKeyEvent* event) {
    FieldEvent(field_, event);
}

void EditableComboBox::inputMethodEvent(QInputMethodEvent* event) {
    FieldEvent(field_, event);
}

QVariant EditableComboBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The field's answers, with its places in the combo box's coordinates.
    const QVariant answer = field_->inputMethodQuery(query);
    if (answer.typeId() == QMetaType::QRect)
        return answer.toRect().translated(field_->pos());
    if (answer.typeId() == QMetaType::QRectF)
        return answer.toRectF().translated(field_->pos());
    return answer;
}

void EditableComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    FieldEvent(field_, event);
}

void EditableComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    FieldEvent(field_, event);
}

void EditableComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    option->editable = true;
    option->currentText.clear();  // the field shows the text
}

void EditableComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    PlaceField();
}

void EditableComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        PlaceField();
}

void EditableComboBox::PlaceField() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    field_->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
}

void EditableComboBox::ShowItem(int index) {
    if (index < 0)
        return;
    // The caret after it, as after typing it. A pick is told as both a
    // change of the current item and an activation: the field already
    // showing the item changes nothing, and a screen reader hears no edit.
    const QString text = itemText(index);
    if (field_->text() == text)
        field_->setCursorPosition(static_cast<int>(text.size()));
    else
        field_->setText(text, static_cast<int>(text.size()));
}

}  // namespace ui
