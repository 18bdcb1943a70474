/*
 * Shows the rows of a query in a table with an optional summary row beneath it, as a control that
 * form descriptions can create by class name. The model (model_) holds each column's field name,
 * caption and title alignment and supplies the cell texts. The grid keeps its own per-column
 * lists, widths_ and looks_, which follow the model's column indexes and are padded whenever the
 * model has more columns than they do. The delegate and footer paint by asking the grid for
 * colours, check states and footer texts. Key presses in the table take the grid's key route,
 * while a click or Space on an editable check-box cell edits and posts the record through
 * Dispatch.
 */
#include "platform/ui/CxGrid.h"

#include "platform/db/Fields.h"
#include "platform/db/Query.h"
#include "platform/sys/Format.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Properties.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

// Runs once during static initialisation and hands RegisterComponentClass the class name and a
// factory for TcxGrid; the bool exists only so the lambda runs.
[[maybe_unused]] const bool registered = [] {
  RegisterComponentClass(QStringLiteral("TcxGrid"), WidgetFactory<TcxGrid>());
  return true;
}();

}  // namespace

// The table itself. Its keys take the route of the grid control (window key preview,
// the grid's key events) before the table moves.
class TcxGrid::TableView : public QTableView {
 public:
  TableView(TcxGrid& owner) : QTableView(&owner), owner_(owner) {}

  // The width the column's cells ask for.
  int ContentsWidth(int column) const { return sizeHintForColumn(column); }

 protected:
  // A key reaching the table is routed as a key of the grid control, with the table as target; the
  // event ends accepted, so the grid's own TWidgetControl::event does not route it a second time.
  bool event(QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QTableView::event(e);
    return owner_.deliverRoutedKeyPress(*this, *static_cast<QKeyEvent*>(e),
                                        [this](QEvent* key) { return QTableView::event(key); });
  }
  // Typing does not jump to a row.
  void keyboardSearch(const QString&) override {}

  // Space on an editable check-box cell toggles it.
  void keyPressEvent(QKeyEvent* e) override {
    // Only an unmodified Space is taken, and only on an editable check-box cell (ColumnEditable is
    // false for every other column); returning skips the table's own Space handling, and Dispatch
    // catches anything ToggleCheck raises.
    const QModelIndex current = currentIndex();
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && current.isValid() &&
        owner_.ColumnEditable(current.column())) {
      owner_.Dispatch([&] { owner_.ToggleCheck(current.row(), current.column()); });
      return;
    }
    QTableView::keyPressEvent(e);
  }

  // A click (press and release on the same cell) on an editable check-box cell toggles
  // it. The second press of a double-click is not a press here, so a double-click
  // toggles once.
  void mousePressEvent(QMouseEvent* e) override {
    // Only a left press records a cell; any other button clears the record, so its release cannot
    // toggle.
    pressed_ = e->button() == Qt::LeftButton ? indexAt(e->position().toPoint()) : QModelIndex();
    QTableView::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The recorded press is copied and cleared before anything else runs, so each press can cause
    // at most one toggle; being a persistent index, it follows the row if the model moves it.
    const QPersistentModelIndex pressed = pressed_;
    pressed_ = QModelIndex();
    // The table handles the release first, then the toggle runs only when it lands on the pressed
    // cell: press on row 2, column 1 and release on row 3 does nothing.
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !pressed.isValid() || indexAt(e->position().toPoint()) != pressed ||
        !owner_.ColumnEditable(pressed.column()))
      return;
    owner_.Dispatch([&] { owner_.ToggleCheck(pressed.row(), pressed.column()); });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // The cell is read before the table handles the double-click; only a left double-click on a
    // real cell reaches doubleClicked.
    const QModelIndex index = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && index.isValid()) owner_.doubleClicked(index);
  }

 private:
  TcxGrid& owner_;
  QPersistentModelIndex pressed_;
};

// Paints a cell in the grid's colours, and a check-box cell as a check box.
class TcxGrid::CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(TcxGrid& owner) : QStyledItemDelegate(&owner), owner_(owner) {}

  // The grid, not the table's selection, decides the colours: the background is filled first for
  // every cell, then either the text or a check box is drawn on top.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int column = index.column();
    painter->fillRect(option.rect, owner_.CellBackgroundColor(row, column));
    if (!owner_.ColumnIsCheckBox(column)) {
      QStyleOptionViewItem item = option;
      initStyleOption(&item, index);
      // Without this the style would paint its own selection highlight over the grid's background.
      item.state &= ~QStyle::State_Selected;  // the background is painted above
      item.backgroundBrush = Qt::NoBrush;
      item.palette.setColor(QPalette::Text, owner_.CellTextColor(row, column));
      const QWidget* widget = option.widget;
      QStyle* style = widget ? widget->style() : QApplication::style();
      style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
      return;
    }
    // The box is always drawn enabled, and it is on only when CellChecked matches the column's
    // checked value.
    QStyleOptionButton box;
    box.state =
        QStyle::State_Enabled | (owner_.CellChecked(row, column) ? QStyle::State_On : QStyle::State_Off);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    // The indicator keeps the style's size and is centred in the cell, whatever the column width.
    box.rect = QRect(QPoint(0, 0), indicator.size());
    box.rect.moveCenter(option.rect.center());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
  }

  // For a check-box column this is the style's indicator size plus 8 across and 4 down, so a 13 by
  // 13 indicator asks for 21 by 17; ApplyBestFit reads this through ContentsWidth.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!owner_.ColumnIsCheckBox(index.column())) return QStyledItemDelegate::sizeHint(option, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton box;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    return indicator.size() + QSize(8, 4);
  }

 private:
  TcxGrid& owner_;
};

// The summary row under the table, its cells lined up with the table's columns.
class TcxGrid::FooterRow : public QWidget {
 public:
  // The height is the font height plus 8, and each summary cell is drawn 2 pixels in from the top
  // and bottom.
  FooterRow(TcxGrid& owner) : QWidget(&owner), owner_(owner) { setFixedHeight(fontMetrics().height() + 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QTableView& view = owner_.View();
    const QHeaderView& header = *view.horizontalHeader();
    // Summary cells start where the table's cells start: after the frame, plus the row header when
    // one is shown (the constructor hides it).
    const int origin =
        view.frameWidth() + (view.verticalHeader()->isVisible() ? view.verticalHeader()->width() : 0);
    // Clipping stops cells that have scrolled past the left edge from drawing over the margin.
    painter.setClipRect(QRect(origin, 0, width() - origin, height()));
    for (int column = 0; column < owner_.ColumnCount(); ++column) {
      if (header.isSectionHidden(column)) continue;
      const QString text = owner_.FooterText(column);
      if (text.isEmpty()) continue;
      // sectionViewportPosition goes negative as the table scrolls right, so the cells follow the
      // scroll; the constructor repaints the footer on every scroll, resize and data change.
      const QRect cell(origin + header.sectionViewportPosition(column), 2, header.sectionSize(column),
                       height() - 4);
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(cell.adjusted(1, 0, -2, -1));
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  }

 private:
  TcxGrid& owner_;
};

// The footer is created hidden and stays so until SetFooter.
TcxGrid::TcxGrid(QWidget* parent) : TWidgetControl<QFrame>(parent), model_(this) {
  view_ = std::make_unique<TableView>(*this);
  footer_ = std::make_unique<FooterRow>(*this);
  auto* layout = new QVBoxLayout(this);  // owned by the grid
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_.get());
  layout->addWidget(footer_.get());
  footer_->setVisible(false);

  view_->setModel(&model_);
  view_->setItemDelegate(new CellDelegate(*this));  // owned by the grid
  cursor_ = new GridCursor(*view_, model_);
  cursor_->SetSelectionCommand(QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // Cells never open an editor; the only edit the grid makes is the check-box toggle.
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setWordWrap(false);
  view_->verticalHeader()->setVisible(false);
  // Rows are the font height plus 6 high.
  view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // This is the set-up of WidthMode::LastTakesRest, which applyWidthMode leaves untouched.
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->setFocusPolicy(Qt::StrongFocus);
  // The grid takes the focus through its table; only the table is in the tab chain.
  setFocusPolicy(Qt::ClickFocus);
  setFocusProxy(view_.get());

  // The footer is the context object of each repaint connection, so the connections end with it.
  connect(&model_, &GridModel::columnsChanged, this, [this] { columnsChanged(); });
  FooterRow* footer = footer_.get();
  const auto repaintFooter = [footer] { footer->update(); };
  connect(&model_, &QAbstractItemModel::modelReset, footer, repaintFooter);
  connect(&model_, &QAbstractItemModel::dataChanged, footer, repaintFooter);
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, footer, repaintFooter);
  connect(view_->horizontalHeader(), &QHeaderView::geometriesChanged, footer, repaintFooter);
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer, repaintFooter);
}

// Cuts the model's connections to the grid first, so no model signal reaches columnsChanged while
// the grid's members are being destroyed.
TcxGrid::~TcxGrid() { disconnect(&model_, nullptr, this, nullptr); }

QTableView& TcxGrid::View() const { return *view_; }

int TcxGrid::AddColumn(const QString& caption, const QString& fieldName, int width,
                       TAlignment headerAlignment) {
  return addColumn(caption, fieldName, width, headerAlignment);
}

// widths_ and looks_ are padded to the current column count before the new entry is appended, so
// the entry sits at index ColumnCount(), where the model's new column is expected: with 3 model
// columns and widths_ of size 1, widths_ becomes 3 entries of -1 plus the new width. With no
// caption, the model's own caption stays.
int TcxGrid::addColumn(const std::optional<QString>& caption, const QString& fieldName, int width,
                       TAlignment headerAlignment) {
  widths_.resize(model_.ColumnCount(), -1);
  widths_.push_back(width);
  looks_.resize(model_.ColumnCount());
  looks_.emplace_back();
  const int index = model_.AddColumn(fieldName);
  if (caption) model_.SetColumnCaption(index, *caption);
  model_.SetColumnTitleAlignment(index, headerAlignment);
  return index;
}

// The header's present section size, which can differ from the width stored in widths_.
int TcxGrid::ColumnWidth(int index) const { return view_->horizontalHeader()->sectionSize(index); }

// Runs whenever the model reports new columns: hidden flags and stored widths are reapplied, and a
// width of -1 leaves the header's own size.
void TcxGrid::columnsChanged() {
  widths_.resize(model_.ColumnCount(), -1);
  looks_.resize(model_.ColumnCount());
  for (int i = 0; i < model_.ColumnCount(); ++i) {
    view_->setColumnHidden(i, !looks_[i].visible);
    if (widths_[i] >= 0) view_->horizontalHeader()->resizeSection(i, widths_[i]);
  }
  applyWidthMode();
  footer_->update();
}

// looks_ may lag behind the model, so it is padded; the const overload below cannot pad and relies
// on at() instead.
TcxGrid::ColumnLook& TcxGrid::look(int index) {
  model_.ColumnAt(index);  // the range check
  looks_.resize(model_.ColumnCount());
  return looks_[index];
}

const TcxGrid::ColumnLook& TcxGrid::look(int index) const {
  model_.ColumnAt(index);
  return looks_.at(index);
}

// Matches the look's Name, not the field name, without regard to case; an empty name never
// matches.
int TcxGrid::ColumnIndex(const QString& name) const {
  if (name.isEmpty()) return -1;
  for (int i = 0; i < static_cast<int>(looks_.size()); ++i) {
    if (looks_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString TcxGrid::ColumnName(int index) const { return look(index).name; }

void TcxGrid::SetColumnName(int index, const QString& name) { look(index).name = name; }

bool TcxGrid::ColumnVisible(int index) const { return look(index).visible; }

// The footer is repainted because it skips hidden columns.
void TcxGrid::SetColumnVisible(int index, bool visible) {
  look(index).visible = visible;
  view_->setColumnHidden(index, !visible);
  footer_->update();
}

QString TcxGrid::ColumnFieldName(int index) const { return model_.ColumnAt(index).fieldName; }

void TcxGrid::SetColumnFieldName(int index, const QString& fieldName) {
  model_.SetColumnFieldName(index, fieldName);
  view_->viewport()->update();
}

QString TcxGrid::ColumnCaption(int index) const { return model_.TitleOf(index); }

void TcxGrid::SetColumnCaption(int index, const QString& caption) { model_.SetColumnCaption(index, caption); }

// The width only grows here, never shrinks; ApplyBestFit also keeps every column at or above its
// minimum.
void TcxGrid::SetColumnMinWidth(int index, int width) {
  look(index).minWidth = width;
  if (view_->horizontalHeader()->sectionSize(index) < width)
    view_->horizontalHeader()->resizeSection(index, width);
}

void TcxGrid::SetColumnAutoWidth(bool on) {
  widthMode_ = on ? WidthMode::Shared : WidthMode::Own;
  applyWidthMode();
}

// SetColumnAutoWidth only ever picks Own or Shared, so once it has been called the constructor's
// last-takes-rest set-up is not restored.
void TcxGrid::applyWidthMode() {
  QHeaderView& header = *view_->horizontalHeader();
  switch (widthMode_) {
    case WidthMode::LastTakesRest:
      return;  // the header's own set-up, made in the constructor
    case WidthMode::Own:
      header.setStretchLastSection(false);
      header.setSectionResizeMode(QHeaderView::Interactive);
      view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      break;
    case WidthMode::Shared:
      header.setStretchLastSection(false);
      header.setSectionResizeMode(QHeaderView::Stretch);
      view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // A check box does not grow: its column keeps the width it was given.
      const int columns =
          std::min({static_cast<int>(looks_.size()), static_cast<int>(widths_.size()), model_.ColumnCount()});
      // The loop stops at the shortest of the three lists, so a list that lags behind the model is
      // not read past its end.
      for (int i = 0; i < columns; ++i) {
        if (!looks_[i].checkBox || widths_[i] < 0) continue;
        header.setSectionResizeMode(i, QHeaderView::Fixed);
        header.resizeSection(i, widths_[i]);
      }
      break;
  }
}

// Each visible column gets the largest of its header hint, its cell hint and its minimum: header
// 60, cells 85, minimum 50 gives 85. Hidden columns keep their stored width.
void TcxGrid::ApplyBestFit() {
  QHeaderView& header = *view_->horizontalHeader();
  widths_.resize(model_.ColumnCount(), -1);
  for (int i = 0; i < model_.ColumnCount(); ++i) {
    if (!look(i).visible) continue;
    // The header's wish and the cells' (the table reads them through the delegate).
    const int width = std::max({header.sectionSizeHint(i), view_->ContentsWidth(i), looks_[i].minWidth});
    // In Shared mode the stretch keeps control of the sections, and the width is only stored.
    if (widthMode_ != WidthMode::Shared) header.resizeSection(i, width);
    widths_[i] = width;  // kept through the opens that follow
  }
}

void TcxGrid::SetColumnCheckBox(int index, const QString& checkedValue, const QString& uncheckedValue) {
  look(index).checkBox = std::make_pair(checkedValue, uncheckedValue);
  view_->viewport()->update();
}

// Safe for any index, including out-of-range ones, because the delegate and footer call it for
// every column.
bool TcxGrid::ColumnIsCheckBox(int index) const {
  return index >= 0 && index < static_cast<int>(looks_.size()) && looks_[index].checkBox.has_value();
}

void TcxGrid::SetColumnEditable(int index, bool editable) { look(index).editable = editable; }

bool TcxGrid::ColumnEditable(int index) const { return ColumnIsCheckBox(index) && looks_[index].editable; }

// Only an exact match with the checked value counts: with "1" checked, "1" is on and "0", "" or
// "yes" are all off.
bool TcxGrid::CellChecked(int row, int column) const {
  if (!ColumnIsCheckBox(column)) return false;
  return model_.CellText(row, column) == looks_[column].checkBox->first;
}

// Quietly does nothing without a query, a field, an editable column or a row in range.
void TcxGrid::ToggleCheck(int row, int column) {
  db::Query* query = model_.DataSet();
  db::Field* field = model_.FieldOf(column);
  if (!query || !field || !ColumnEditable(column) || row < 0 || row >= model_.RowCount()) return;
  // The field reads and writes the query's current record, so the row has to become current before
  // the value is changed.
  model_.SetCurrentRow(row);
  if (model_.CurrentRow() != row) return;  // the query refused the move
  const auto& [checkedValue, uncheckedValue] = *looks_[column].checkBox;
  // The new value is the opposite of what the cell shows, so any text other than the checked value
  // becomes checked.
  const QString value = CellChecked(row, column) ? uncheckedValue : checkedValue;
  query->Edit();
  try {
    field->SetAsString(value);
    query->Post();
  } catch (...) {
    // A failed write or post leaves no half-made edit behind, and rethrowing lets Dispatch report
    // the failure.
    if (query->State() == db::DataSetState::Edit) query->Cancel();
    throw;
  }
}

// -1 switches the status column off; any other index must name an existing column.
void TcxGrid::SetStatusColumn(int index) {
  if (index >= 0) model_.ColumnAt(index);  // the range check
  statusColumn_ = index;
  view_->viewport()->update();
}

void TcxGrid::SetPaintStatus(bool on) {
  paintStatus_ = on;
  view_->viewport()->update();
}

void TcxGrid::SetSelectionColors(const QColor& background, const QColor& text) {
  QPalette palette = view_->palette();
  // Both groups are set so a grid without the focus shows the same colours, although the delegate
  // itself reads only the Active ones.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight, background);
    palette.setColor(group, QPalette::HighlightedText, text);
  }
  view_->setPalette(palette);
}

// The current row always takes the highlight text. Otherwise, with PaintStatus on, a row whose
// status cell is anything but exactly "1" is red: "0" or an empty status gives red. The column is
// not used.
QColor TcxGrid::CellTextColor(int row, int column) const {
  const QPalette& palette = view_->palette();
  if (row >= 0 && row == model_.CurrentRow())
    return palette.color(QPalette::Active, QPalette::HighlightedText);
  if (paintStatus_ && statusColumn_ >= 0 && statusColumn_ < model_.ColumnCount() &&
      model_.CellText(row, statusColumn_) != QLatin1String("1"))
    return QColor(Qt::red);
  Q_UNUSED(column);
  return palette.color(QPalette::Active, QPalette::Text);
}

// The current row of the model, not the table's selection, decides which row is highlighted.
QColor TcxGrid::CellBackgroundColor(int row, int column) const {
  Q_UNUSED(column);
  const QPalette& palette = view_->palette();
  if (row >= 0 && row == model_.CurrentRow()) return palette.color(QPalette::Active, QPalette::Highlight);
  return palette.color(QPalette::Active, QPalette::Base);
}

void TcxGrid::doubleClicked(const QModelIndex&) {
  if (!OnDblClick) return;
  // The handler is copied so that it can reassign OnDblClick while it runs without destroying the
  // function being called.
  const TNotifyEvent handler = OnDblClick;
  Dispatch([&] { handler(this); });
}

void TcxGrid::SetFooter(bool visible) {
  footerVisible_ = visible;
  footer_->setVisible(visible);
}

void TcxGrid::AddFooterSummary(const Summary& summary) {
  summaries_.push_back(summary);
  footer_->update();
}

// Empty when the query is closed or the column does not exist. The first summary whose field name
// matches the column's, ignoring case, wins, and its value is the model's row count, shown through
// Format when one is given.
QString TcxGrid::FooterText(int column) const {
  if (!model_.Active() || column < 0 || column >= model_.ColumnCount()) return {};
  const QString& fieldName = model_.ColumnAt(column).fieldName;
  for (const Summary& summary : summaries_) {
    if (summary.fieldName.compare(fieldName, Qt::CaseInsensitive) != 0) continue;
    const double value = model_.RowCount();  // skCount, the only kind
    return summary.format.isEmpty() ? sys::FloatToStr(value) : sys::FormatFloat(summary.format, value);
  }
  return {};
}

// Each entry collects all its keys before its column is added, so a bad key raises before that
// column exists, while columns from earlier entries stay.
void TcxGrid::setColumnsProperty(const QJsonValue& value) {
  if (!value.isArray()) badValue(QStringLiteral("Columns"), value);
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isObject()) badValue(QStringLiteral("Columns"), item);
    const QJsonObject entry = item.toObject();
    std::optional<QString> caption;  // none: the field's label
    QString fieldName;
    int width = -1;
    TAlignment alignment = taLeftJustify;
    ColumnLook extra;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const QString property = QStringLiteral("Columns.") + it.key();
      if (it.key() == QLatin1String("Caption")) {
        caption = stringValue(property, it.value());
      } else if (it.key() == QLatin1String("FieldName")) {
        fieldName = stringValue(property, it.value());
      } else if (it.key() == QLatin1String("Width")) {
        width = intValue(property, it.value());
      } else if (it.key() == QLatin1String("HeaderAlignment")) {
        if (!AlignmentFromName(stringValue(property, it.value()), &alignment)) badValue(property, it.value());
      } else if (it.key() == QLatin1String("Name")) {
        extra.name = stringValue(property, it.value());
      } else if (it.key() == QLatin1String("Visible")) {
        extra.visible = boolValue(property, it.value());
      } else if (it.key() == QLatin1String("MinWidth")) {
        extra.minWidth = intValue(property, it.value());
      } else if (it.key() == QLatin1String("Editable")) {
        extra.editable = boolValue(property, it.value());
      } else if (it.key() == QLatin1String("CheckBox")) {
        extra.checkBox = checkBoxValue(property, it.value());
      } else {
        unknownProperty(property);
      }
    }
    const int index = addColumn(caption, fieldName, width, alignment);
    // The collected look replaces the default one addColumn appended, and the table's hidden flag
    // is set to match it at once.
    looks_[index] = extra;
    view_->setColumnHidden(index, !extra.visible);
  }
}

std::pair<QString, QString> TcxGrid::checkBoxValue(const QString& name, const QJsonValue& value) const {
  if (!value.isObject()) badValue(name, value);
  // The defaults are "1" and "0", and either can be given alone: {"ValueChecked": "Y"} gives "Y"
  // and "0".
  std::pair<QString, QString> values{QStringLiteral("1"), QStringLiteral("0")};
  const QJsonObject entry = value.toObject();
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const QString property = name + QLatin1Char('.') + it.key();
    if (it.key() == QLatin1String("ValueChecked")) {
      values.first = stringValue(property, it.value());
    } else if (it.key() == QLatin1String("ValueUnchecked")) {
      values.second = stringValue(property, it.value());
    } else {
      unknownProperty(property);
    }
  }
  return values;
}

QColor TcxGrid::colorValue(const QString& name, const QJsonValue& value) const {
  const std::optional<QColor> color = ColorFromName(stringValue(name, value));
  if (!color) badValue(name, value);
  return *color;
}

void TcxGrid::setFooterSummaryProperty(const QJsonValue& value) {
  if (!value.isArray()) badValue(QStringLiteral("FooterSummary"), value);
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isObject()) badValue(QStringLiteral("FooterSummary"), item);
    const QJsonObject entry = item.toObject();
    Summary summary;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const QString property = QStringLiteral("FooterSummary.") + it.key();
      if (it.key() == QLatin1String("FieldName")) {
        summary.fieldName = stringValue(property, it.value());
      } else if (it.key() == QLatin1String("Kind")) {
        // skCount is the only kind accepted; any other name raises.
        if (stringValue(property, it.value()) != QLatin1String("skCount")) badValue(property, it.value());
        summary.kind = skCount;
      } else if (it.key() == QLatin1String("Format")) {
        summary.format = stringValue(property, it.value());
      } else {
        unknownProperty(property);
      }
    }
    AddFooterSummary(summary);
  }
}

// StatusColumn looks up a column by its Name among the columns already added, so it fails unless
// Columns came before it. SelectionColor and SelectionTextColor each keep the other colour as it
// is now.
void TcxGrid::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("DataSource")) {
    SetDataSource(dataSourceValue(name, value));
  } else if (name == QLatin1String("Columns")) {
    setColumnsProperty(value);
  } else if (name == QLatin1String("Footer")) {
    SetFooter(boolValue(name, value));
  } else if (name == QLatin1String("FooterSummary")) {
    setFooterSummaryProperty(value);
  } else if (name == QLatin1String("ReadOnly")) {
    boolValue(name, value);  // only check-box columns edit, each as its entry says
  } else if (name == QLatin1String("ColumnAutoWidth")) {
    SetColumnAutoWidth(boolValue(name, value));
  } else if (name == QLatin1String("StatusColumn")) {
    const int index = ColumnIndex(stringValue(name, value));
    if (index < 0) badValue(name, value);
    SetStatusColumn(index);
  } else if (name == QLatin1String("PaintStatus")) {
    SetPaintStatus(boolValue(name, value));
  } else if (name == QLatin1String("SelectionColor")) {
    SetSelectionColors(colorValue(name, value),
                       view_->palette().color(QPalette::Active, QPalette::HighlightedText));
  } else if (name == QLatin1String("SelectionTextColor")) {
    SetSelectionColors(view_->palette().color(QPalette::Active, QPalette::Highlight),
                       colorValue(name, value));
  } else if (name == QLatin1String("LookAndFeel")) {
    // Looks only.
  } else {
    TControl::SetProperty(name, value);
  }
}

// Only OnDblClick is added here; every other name goes to the control's own events.
TEventRef TcxGrid::EventByName(const QString& name) {
  if (name == QLatin1String("OnDblClick")) return &OnDblClick;
  return TControl::EventByName(name);
}

}  // namespace ui
