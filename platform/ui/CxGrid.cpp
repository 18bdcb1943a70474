#include "platform/ui/CxGrid.h"

#include "platform/sys/Format.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormLoader.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOption>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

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

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QTableView::event(e);
    return owner_.deliverRoutedKeyPress(*this, *static_cast<QKeyEvent*>(e),
                                        [this](QEvent* key) { return QTableView::event(key); });
  }
  // Typing does not jump to a row.
  void keyboardSearch(const QString&) override {}

 private:
  TcxGrid& owner_;
};

// The summary row under the table, its cells lined up with the table's columns.
class TcxGrid::FooterRow : public QWidget {
 public:
  FooterRow(TcxGrid& owner) : QWidget(&owner), owner_(owner) { setFixedHeight(fontMetrics().height() + 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QTableView& view = owner_.View();
    const QHeaderView& header = *view.horizontalHeader();
    const int origin =
        view.frameWidth() + (view.verticalHeader()->isVisible() ? view.verticalHeader()->width() : 0);
    painter.setClipRect(QRect(origin, 0, width() - origin, height()));
    for (int column = 0; column < owner_.ColumnCount(); ++column) {
      if (header.isSectionHidden(column)) continue;
      const QString text = owner_.FooterText(column);
      if (text.isEmpty()) continue;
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
  cursor_ = new GridCursor(*view_, model_);
  cursor_->SetSelectionCommand(QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setWordWrap(false);
  view_->verticalHeader()->setVisible(false);
  view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->setFocusPolicy(Qt::StrongFocus);
  // The grid takes the focus through its table; only the table is in the tab chain.
  setFocusPolicy(Qt::ClickFocus);
  setFocusProxy(view_.get());

  connect(&model_, &GridModel::columnsChanged, this, [this] { columnsChanged(); });
  FooterRow* footer = footer_.get();
  const auto repaintFooter = [footer] { footer->update(); };
  connect(&model_, &QAbstractItemModel::modelReset, footer, repaintFooter);
  connect(&model_, &QAbstractItemModel::dataChanged, footer, repaintFooter);
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, footer, repaintFooter);
  connect(view_->horizontalHeader(), &QHeaderView::geometriesChanged, footer, repaintFooter);
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer, repaintFooter);
}

TcxGrid::~TcxGrid() { disconnect(&model_, nullptr, this, nullptr); }

QTableView& TcxGrid::View() const { return *view_; }

int TcxGrid::AddColumn(const QString& caption, const QString& fieldName, int width,
                       TAlignment headerAlignment) {
  widths_.resize(model_.ColumnCount(), -1);
  widths_.push_back(width);
  const int index = model_.AddColumn(fieldName);
  model_.SetColumnCaption(index, caption);
  model_.SetColumnTitleAlignment(index, headerAlignment);
  return index;
}

int TcxGrid::ColumnWidth(int index) const { return view_->horizontalHeader()->sectionSize(index); }

void TcxGrid::columnsChanged() {
  widths_.resize(model_.ColumnCount(), -1);
  for (int i = 0; i < model_.ColumnCount(); ++i) {
    if (widths_[i] >= 0) view_->horizontalHeader()->resizeSection(i, widths_[i]);
  }
  footer_->update();
}

void TcxGrid::SetFooter(bool visible) {
  footerVisible_ = visible;
  footer_->setVisible(visible);
}

void TcxGrid::AddFooterSummary(const Summary& summary) {
  summaries_.push_back(summary);
  footer_->update();
}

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

void TcxGrid::setColumnsProperty(const QJsonValue& value) {
  if (!value.isArray()) badValue(QStringLiteral("Columns"), value);
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isObject()) badValue(QStringLiteral("Columns"), item);
    const QJsonObject entry = item.toObject();
    QString caption;
    QString fieldName;
    int width = -1;
    TAlignment alignment = taLeftJustify;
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
      } else {
        unknownProperty(property);
      }
    }
    AddColumn(caption, fieldName, width, alignment);
  }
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
    boolValue(name, value);  // the grid never edits
  } else if (name == QLatin1String("LookAndFeel")) {
    // Looks only.
  } else {
    TControl::SetProperty(name, value);
  }
}

}  // namespace ui
