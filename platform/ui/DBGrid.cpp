/*
 * Implements the data grid: a QTableView over a GridModel, the column objects that mirror the
 * model's columns, their titles, and the sorted row list behind multi-selection. When the model's
 * columns change, columnsChanged grows or reuses the TColumn objects and pushes each column's
 * visibility and width to the header through applyColumnLook, which ends in stretchLastTextColumn.
 * A column's width is its own width_, else a fitted width measured by a queued fitColumns after an
 * open, else one estimated from the field's display width. Widths the user drags are kept by
 * lower-case field name in userWidths_ until the grid hides. The applyingLook_ flag tells the
 * grid's own resizes from the user's drags.
 */
#include "platform/ui/DBGrid.h"

#include "platform/db/Fields.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Properties.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {

// Runs once during static initialisation so that descriptions of class "TDBGrid" build this
// widget; the bool exists only to run the lambda.
[[maybe_unused]] const bool registered = [] {
  RegisterComponentClass(QStringLiteral("TDBGrid"), WidgetFactory<TDBGrid>());
  return true;
}();

// Searched linearly by setOptionsProperty; a name that is not in this table is reported as a bad
// "Options" value.
const std::pair<const char*, TDBGridOption> kOptionNames[] = {
    {"dgEditing", dgEditing},
    {"dgAlwaysShowEditor", dgAlwaysShowEditor},
    {"dgTitles", dgTitles},
    {"dgIndicator", dgIndicator},
    {"dgColumnResize", dgColumnResize},
    {"dgColLines", dgColLines},
    {"dgRowLines", dgRowLines},
    {"dgTabs", dgTabs},
    {"dgRowSelect", dgRowSelect},
    {"dgAlwaysShowSelection", dgAlwaysShowSelection},
    {"dgConfirmDelete", dgConfirmDelete},
    {"dgCancelOnExit", dgCancelOnExit},
    {"dgMultiSelect", dgMultiSelect},
    {"dgTitleClick", dgTitleClick},
    {"dgTitleHotTrack", dgTitleHotTrack},
};

}  // namespace

// --- TColumnTitle

QString TColumnTitle::Caption() const { return column_.Grid().model_.TitleOf(column_.Index()); }

void TColumnTitle::SetCaption(const QString& caption) {
  column_.Grid().model_.SetColumnCaption(column_.Index(), caption);
}

TAlignment TColumnTitle::Alignment() const {
  return column_.Grid().model_.ColumnAt(column_.Index()).titleAlignment;
}

void TColumnTitle::SetAlignment(TAlignment alignment) {
  column_.Grid().model_.SetColumnTitleAlignment(column_.Index(), alignment);
}

// --- TColumn

TColumn::TColumn(TDBGrid& grid, int index) : grid_(grid), index_(index), title_(*this) {}

QString TColumn::FieldName() const { return grid_.model_.ColumnAt(index_).fieldName; }

// The width is applied again because a column without its own width sizes itself from its field.
void TColumn::SetFieldName(const QString& fieldName) {
  grid_.model_.SetColumnFieldName(index_, fieldName);
  grid_.applyColumnLook(index_);
}

db::Field* TColumn::Field() const { return grid_.model_.FieldOf(index_); }

// Until SetWidth or a drag sets width_, it stays -1 and the width comes from defaultWidth.
int TColumn::Width() const { return width_ >= 0 ? width_ : grid_.defaultWidth(index_); }

// Column objects past Count() are kept for reuse, so the header is touched only while this column
// is one of the model's columns.
void TColumn::SetWidth(int width) {
  width_ = std::max(0, width);
  if (index_ < grid_.columns_.Count()) grid_.applyColumnLook(index_);
}

void TColumn::SetVisible(bool visible) {
  visible_ = visible;
  if (index_ < grid_.columns_.Count()) grid_.applyColumnLook(index_);
}

// --- TDBGridColumns

TColumn& TDBGridColumns::Items(int index) const {
  // Bounds are checked against count_, not items_.size(): objects beyond count_ are kept from an
  // earlier open but are not exposed.
  if (index < 0 || index >= count_)
    throw std::out_of_range("grid column index " + std::to_string(index) + " out of range");
  return *items_[index];
}

// Items only succeeds if the model's columnsChanged signal has already run columnsChanged, which
// raises count_ to cover the new index.
TColumn& TDBGridColumns::Add() { return Items(grid_.model_.AddColumn(QString())); }

// The column objects follow through the model's columnsChanged signal; default columns then start
// afresh.
void TDBGridColumns::Clear() { grid_.model_.RestoreDefaultColumns(); }

bool TDBGridColumns::Customized() const { return grid_.model_.Customized(); }

// --- TBookmarkList

db::Bookmark TBookmarkList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("selected row index " + std::to_string(index) + " out of range");
  return {openId_, rows_[index]};
}

bool TBookmarkList::Find(const db::Bookmark& bookmark) const {
  // A bookmark from another open of the query has a different openId and never matches; with an
  // empty list openId_ may be stale, hence the first test.
  return !rows_.empty() && bookmark.openId == openId_ && rowSelected(bookmark.row);
}

bool TBookmarkList::CurrentRowSelected() const { return rowSelected(grid_.model_.CurrentRow()); }

void TBookmarkList::SetCurrentRowSelected(bool selected) {
  const int row = grid_.model_.CurrentRow();
  // -1 means there is no current row, as on a closed or empty query.
  if (row < 0) return;
  setRowSelected(row, selected);
  grid_.showSelection();
}

void TBookmarkList::Clear() {
  rows_.clear();
  grid_.showSelection();
}

// rows_ is kept sorted by setRowSelected, which is what binary_search needs.
bool TBookmarkList::rowSelected(int row) const { return std::binary_search(rows_.begin(), rows_.end(), row); }

void TBookmarkList::setRowSelected(int row, bool selected) {
  // lower_bound is both the lookup and the insertion point that keeps rows_ sorted without
  // duplicates.
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), row);
  const bool present = at != rows_.end() && *at == row;
  if (selected && !present) {
    // The list is emptied whenever the query closes, so one open id serves every row.
    if (rows_.empty()) openId_ = grid_.DataSet()->GetBookmark().openId;
    rows_.insert(at, row);
  } else if (!selected && present) {
    rows_.erase(at);
  }
}

// --- TDBGrid

TDBGridOptions TDBGrid::DefaultOptions() {
  return TDBGridOptions(dgTitles) | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
         dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack;
}

TDBGrid::TDBGrid(QWidget* parent)
    : TWidgetControl<QTableView>(parent), model_(this), columns_(*this), selectedRows_(*this) {
  setModel(&model_);
  // Made after setModel, and SetOptions below uses it, so it must exist before that call.
  cursor_ = new GridCursor(*this, model_);  // a Qt child of the grid
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setWordWrap(false);
  setAlternatingRowColors(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed row height: the font's height plus 4 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  verticalHeader()->setFixedWidth(14);
  horizontalHeader()->setHighlightSections(false);

  // The headers' own pressing selects whole columns and rows; the grid acts on its own.
  QHeaderView* titles = horizontalHeader();
  QHeaderView* indicator = verticalHeader();
  // Disconnecting with a null method drops every connection from these header signals to the view,
  // including QTableView's own whole-column and whole-row selection.
  disconnect(titles, SIGNAL(sectionPressed(int)), this, nullptr);
  disconnect(titles, SIGNAL(sectionEntered(int)), this, nullptr);
  disconnect(indicator, SIGNAL(sectionPressed(int)), this, nullptr);
  disconnect(indicator, SIGNAL(sectionEntered(int)), this, nullptr);
  connect(titles, &QHeaderView::sectionClicked, this, [this](int section) { titleClicked(section); });
  // sectionPressed carries no modifiers, so the keyboard's current ones are read for Ctrl+click on
  // the indicator.
  connect(indicator, &QHeaderView::sectionPressed, this,
          [this](int row) { rowClicked(row, QGuiApplication::keyboardModifiers()); });
  connect(titles, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // Resizes made by the grid itself, or on sections past the columns, are not user drags and are
    // not remembered.
    if (applyingLook_ || section >= columns_.Count()) return;
    columns_.Items(section).width_ = size;
    // Kept by field name so that columnsChanged can give the width back after the query reopens.
    userWidths_.insert(columnKey(section), size);
    stretchLastTextColumn();
  });
  connect(&model_, &GridModel::columnsChanged, this, [this] { columnsChanged(); });
  connect(&model_, &GridModel::activeChanged, this, [this] {
    // Any open or close invalidates row numbers, so the anchor and the selected rows are dropped.
    anchorRow_ = -1;
    selectedRows_.Clear();
  });
  // Last, because SetOptions uses cursor_ and the headers set up above.
  SetOptions(DefaultOptions());
}

TDBGrid::~TDBGrid() {
  // The model dies before the view's base: the view lets go of it while still whole.
  disconnect(&model_, nullptr, this, nullptr);
  setModel(nullptr);
}

int TDBGrid::FieldCount() const {
  int count = 0;
  for (int i = 0; i < columns_.Count(); ++i) {
    // FieldOf is null while the query is closed or the name matches no field, so such columns are
    // not counted.
    if (model_.FieldOf(i)) ++count;
  }
  return count;
}

void TDBGrid::SetOptions(TDBGridOptions options) {
  options_ = options;
  const bool multi = options.testFlag(dgMultiSelect);
  const bool rows = options.testFlag(dgRowSelect);
  horizontalHeader()->setVisible(options.testFlag(dgTitles));
  verticalHeader()->setVisible(options.testFlag(dgIndicator));
  horizontalHeader()->setSectionResizeMode(options.testFlag(dgColumnResize) ? QHeaderView::Interactive
                                                                            : QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(options.testFlag(dgTitleClick));
  setShowGrid(options.testAnyFlags(TDBGridOptions(dgColLines) | dgRowLines));
  setTabKeyNavigation(options.testFlag(dgTabs));
  // With multi-selection, Qt's selection only paints rows_ (showSelection), and the cursor leaves
  // the selection alone when the current row moves.
  if (multi) {
    // The grid's own set of rows is the selection; Qt only paints it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    cursor_->SetSelectionCommand(QItemSelectionModel::NoUpdate);
  } else {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    cursor_->SetSelectionCommand(rows ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                      : QItemSelectionModel::ClearAndSelect);
    // Cleared directly: outside multi-selection showSelection returns at once, so nothing needs
    // repainting.
    selectedRows_.rows_.clear();
  }
  // Marks the current row again under the new selection command.
  cursor_->ShowQueryRow();
  showSelection();
}

void TDBGrid::columnsChanged() {
  const int count = model_.ColumnCount();
  const int before = columns_.count_;
  // Default columns start afresh on every open; given ones keep what was set on them.
  const bool afresh = !model_.Customized() || !customizedSeen_;
  customizedSeen_ = model_.Customized();
  // items_ only grows; objects beyond count are kept so that handlers still holding a column keep
  // a live object.
  while (static_cast<int>(columns_.items_.size()) < count) {
    const int index = static_cast<int>(columns_.items_.size());
    columns_.items_.push_back(std::make_unique<TColumn>(*this, index));
  }
  columns_.count_ = count;
  // Old measurements may belong to other columns; scheduleFit measures again once the query is
  // open.
  fittedWidths_.clear();
  for (int i = 0; i < count; ++i) {
    TColumn& column = *columns_.items_[i];
    if (afresh || i >= before) {
      // A width the user dragged on a column of the same field comes back; otherwise -1 gives the
      // default width.
      column.width_ = userWidths_.value(columnKey(i), -1);
      column.visible_ = true;
    }
    applyColumnLook(i);
  }
  if (model_.Active()) scheduleFit();
}

QString TDBGrid::columnKey(int index) const { return model_.ColumnAt(index).fieldName.toLower(); }

void TDBGrid::scheduleFit() {
  // Several changes before the event loop runs lead to one fit, and because the call is queued the
  // fit sees the rows once the open has finished.
  if (fitPending_) return;
  fitPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        fitPending_ = false;
        fitColumns();
      },
      Qt::QueuedConnection);
}

void TDBGrid::fitColumns() {
  const int count = columns_.Count();
  // Columns without a field stay -1, so defaultWidth falls back to its estimate for them.
  fittedWidths_.assign(static_cast<std::size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    if (model_.FieldOf(i)) fittedWidths_[static_cast<std::size_t>(i)] = contentWidth(i);
  }
  for (int i = 0; i < count; ++i) applyColumnLook(i);
}

int TDBGrid::contentWidth(int index) const {
  // Enough rows to see what the column holds; a long result is not measured whole.
  constexpr int kRowsMeasured = 500;
  constexpr int kWidest = 400;
  const QFontMetrics cells = fontMetrics();
  // Example: a title of 50 px gives 66; a cell of 300 px then gives 312, and one of 600 px is held
  // to kWidest, 400.
  int widest = horizontalHeader()->fontMetrics().horizontalAdvance(model_.TitleOf(index)) + 16;
  const int rows = std::min(model_.RowCount(), kRowsMeasured);
  for (int row = 0; row < rows; ++row)
    widest = std::max(widest, cells.horizontalAdvance(model_.CellText(row, index)) + 12);
  return std::clamp(widest, 24, kWidest);
}

void TDBGrid::stretchLastTextColumn() {
  int last = -1;
  for (int i = columns_.Count() - 1; i >= 0 && last < 0; --i) {
    const db::Field* field = model_.FieldOf(i);
    // Only a visible column whose field is a String can stretch; the search stops at the last one
    // found.
    if (!isColumnHidden(i) && field && field->DataType() == db::FieldType::String) last = i;
  }
  // A column with a width of its own (given, or dragged by the user) keeps it.
  if (last < 0 || columns_.Items(last).width_ >= 0) return;
  int others = 0;
  for (int i = 0; i < columns_.Count(); ++i) {
    if (i != last && !isColumnHidden(i)) others += columnWidth(i);
  }
  // The resize below must not be taken for a user drag in the sectionResized handler.
  QScopedValueRollback<bool> busy(applyingLook_, true);
  // Example: a 600 px viewport with 350 px of other visible columns gives 250 px, unless the
  // column's own default is wider.
  horizontalHeader()->resizeSection(last,
                                    std::max(columns_.Items(last).Width(), viewport()->width() - others));
}

void TDBGrid::resizeEvent(QResizeEvent* event) {
  TWidgetControl<QTableView>::resizeEvent(event);
  stretchLastTextColumn();
}

void TDBGrid::hideEvent(QHideEvent* event) {
  // The user's widths last while the grid shows (a search dialog's one use).
  userWidths_.clear();
  TWidgetControl<QTableView>::hideEvent(event);
}

void TDBGrid::applyColumnLook(int index) {
  // Also called from TColumn setters, which may run for columns the model does not have yet.
  if (index >= model_.ColumnCount()) return;
  QScopedValueRollback<bool> busy(applyingLook_, true);
  const TColumn& column = columns_.Items(index);
  setColumnHidden(index, !column.Visible());
  horizontalHeader()->resizeSection(index, column.Width());
  stretchLastTextColumn();
}

int TDBGrid::defaultWidth(int index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < fittedWidths_.size() &&
      fittedWidths_[static_cast<std::size_t>(index)] >= 0)
    return fittedWidths_[static_cast<std::size_t>(index)];
  const db::Field* field = model_.FieldOf(index);
  // Example: an average character of 7 px and a DisplayWidth of 60, held to 40, give 7*40+8 = 288
  // px, unless the title needs more.
  const int characters = field ? std::clamp(field->DisplayWidth(), 1, 40) : 10;
  const int cells = fontMetrics().averageCharWidth() * characters + 8;
  const QString title = index < model_.ColumnCount() ? model_.TitleOf(index) : QString();
  const int titleWidth = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 12;
  return std::max({cells, titleWidth, 24});
}

void TDBGrid::showSelection() {
  if (!options_.testFlag(dgMultiSelect)) return;
  QItemSelection selection;
  const int lastColumn = model_.ColumnCount() - 1;
  if (lastColumn >= 0) {
    for (int row : selectedRows_.rows_) {
      // Each selected row is selected across every column; rows beyond the current row count are
      // skipped, and ClearAndSelect drops rows no longer in the list.
      if (row < model_.RowCount()) selection.select(model_.index(row, 0), model_.index(row, lastColumn));
    }
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TDBGrid::titleClicked(int section) {
  if (!options_.testFlag(dgTitleClick) || section < 0 || section >= columns_.Count()) return;
  TColumn& column = columns_.Items(section);
  if (OnTitleClick) {
    // The handler is copied, so it stays alive even if it reassigns OnTitleClick while running.
    const TDBGridClickEvent handler = OnTitleClick;
    Dispatch([&] { handler(column); });
  }
}

void TDBGrid::rowClicked(int row, Qt::KeyboardModifiers modifiers) {
  if (row < 0 || row >= model_.RowCount()) return;
  if (row != model_.CurrentRow()) {
    Dispatch([&] { model_.SetCurrentRow(row); });
    // If the query did not move to the row, the click changes no selection.
    if (model_.CurrentRow() != row) return;
  }
  if (!options_.testFlag(dgMultiSelect)) return;
  // Ctrl toggles the clicked row; any other click, Shift included, leaves it selected alone.
  if (modifiers.testFlag(Qt::ControlModifier)) {
    selectedRows_.setRowSelected(row, !selectedRows_.rowSelected(row));
  } else {
    selectedRows_.rows_.clear();
    selectedRows_.setRowSelected(row, true);
  }
  anchorRow_ = row;
  showSelection();
}

void TDBGrid::extendSelection(int distance) {
  const int from = model_.CurrentRow();
  if (from < 0) return;
  if (anchorRow_ < 0) anchorRow_ = from;
  Dispatch([&] { model_.SetCurrentRow(from + distance); });
  const int to = model_.CurrentRow();
  if (to == from) return;
  // Example: anchor 5, moving 5 to 6 selects 5 and 6; moving back 6 to 5 is not farther from the
  // anchor, so 6 is unselected and the selection shrinks.
  if (std::abs(to - anchorRow_) > std::abs(from - anchorRow_)) {
    selectedRows_.setRowSelected(from, true);
  } else {
    selectedRows_.setRowSelected(from, false);
  }
  selectedRows_.setRowSelected(to, true);
  showSelection();
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
  // Position and modifiers are read before the base class handles the press; rowClicked runs after
  // it, so the query follows the clicked row.
  const QModelIndex index = indexAt(event->position().toPoint());
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  TWidgetControl<QTableView>::mousePressEvent(event);
  if (index.isValid() && event->button() == Qt::LeftButton) rowClicked(index.row(), modifiers);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  TWidgetControl<QTableView>::mouseDoubleClickEvent(event);
  // Only a left double-click on a cell fires the event.
  if (!index.isValid() || event->button() != Qt::LeftButton || !OnDblClick) return;
  const TNotifyEvent handler = OnDblClick;
  Dispatch([&] { handler(this); });
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  if (options_.testFlag(dgMultiSelect)) {
    const int key = event->key();
    const bool vertical =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (vertical && event->modifiers().testFlag(Qt::ShiftModifier)) {
      // Shift+PageUp and Shift+PageDown are consumed without moving or selecting.
      if (key == Qt::Key_Up || key == Qt::Key_Down) extendSelection(key == Qt::Key_Up ? -1 : 1);
      event->accept();
      return;
    }
    if (vertical) {
      // A plain vertical move clears the multi-selection before the base class moves the current
      // cell.
      anchorRow_ = -1;
      selectedRows_.Clear();
    }
  }
  TWidgetControl<QTableView>::keyPressEvent(event);
}

void TDBGrid::setOptionsProperty(const QJsonValue& value) {
  if (!value.isArray()) badValue(QStringLiteral("Options"), value);
  // The flags listed replace the current options as a whole; an empty array turns every option
  // off.
  TDBGridOptions options;
  for (const QJsonValue& item : value.toArray()) {
    const QString name = item.toString();
    const auto* found =
        std::find_if(std::begin(kOptionNames), std::end(kOptionNames),
                     [&name](const auto& option) { return name == QLatin1String(option.first); });
    if (!item.isString() || found == std::end(kOptionNames)) badValue(QStringLiteral("Options"), item);
    options |= found->second;
  }
  SetOptions(options);
}

void TDBGrid::setColumnsProperty(const QJsonValue& value) {
  if (!value.isArray()) badValue(QStringLiteral("Columns"), value);
  // Each entry adds a column (the first replaces the defaults) and its keys are applied in the
  // entry's order; unknown keys are reported.
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isObject()) badValue(QStringLiteral("Columns"), item);
    const QJsonObject entry = item.toObject();
    TColumn& column = columns_.Add();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const QString key = it.key();
      const QString property = QStringLiteral("Columns.") + key;
      if (key == QLatin1String("FieldName")) {
        column.SetFieldName(stringValue(property, it.value()));
      } else if (key == QLatin1String("Width")) {
        column.SetWidth(intValue(property, it.value()));
      } else if (key == QLatin1String("Visible")) {
        column.SetVisible(boolValue(property, it.value()));
      } else if (key == QLatin1String("Title")) {
        if (!it.value().isObject()) badValue(property, it.value());
        const QJsonObject title = it.value().toObject();
        for (auto t = title.begin(); t != title.end(); ++t) {
          const QString titleProperty = property + QLatin1Char('.') + t.key();
          if (t.key() == QLatin1String("Caption")) {
            column.Title().SetCaption(stringValue(titleProperty, t.value()));
          } else if (t.key() == QLatin1String("Alignment")) {
            TAlignment alignment = taLeftJustify;
            if (!AlignmentFromName(stringValue(titleProperty, t.value()), &alignment))
              badValue(titleProperty, t.value());
            column.Title().SetAlignment(alignment);
          } else {
            unknownProperty(titleProperty);
          }
        }
      } else {
        unknownProperty(property);
      }
    }
  }
}

void TDBGrid::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("DataSource")) {
    SetDataSource(dataSourceValue(name, value));
  } else if (name == QLatin1String("Options")) {
    setOptionsProperty(value);
  } else if (name == QLatin1String("Columns")) {
    setColumnsProperty(value);
  } else if (name == QLatin1String("ReadOnly")) {
    // The value must be a bool, but it changes nothing.
    boolValue(name, value);  // the grid never edits
  } else if (name == QLatin1String("TitleFont")) {
    // The font goes to the title row's header only, not to the cells.
    if (!value.isObject() || !ApplyFont(*horizontalHeader(), value.toObject())) badValue(name, value);
  } else {
    TControl::SetProperty(name, value);
  }
}

TEventRef TDBGrid::EventByName(const QString& name) {
  if (name == QLatin1String("OnTitleClick")) return &OnTitleClick;
  if (name == QLatin1String("OnDblClick")) return &OnDblClick;
  return TControl::EventByName(name);
}

}  // namespace ui
