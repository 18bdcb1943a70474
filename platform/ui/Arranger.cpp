/*
 * Lays out a container's shown children whenever the container is resized, shown or asked to lay
 * out, or a child is shown, hidden or resized. In Align mode, aligned controls are placed in
 * passes that take edges from a shrinking free rectangle. In toolbar mode, children are placed
 * left to right in one row. The `arranging_` flag blocks the Resize events caused by its own
 * setGeometry calls from starting a nested arrangement.
 */
#include "platform/ui/Arranger.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Control.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Hidden only when hidden on purpose: children of a window not yet shown count.
bool isShownChild(const QWidget& child) {
  // A never-shown child of an unshown window has Hidden set without ExplicitShowHide, so it still
  // gets a place.
  return !child.isWindow() &&
         !(child.testAttribute(Qt::WA_WState_ExplicitShowHide) && child.testAttribute(Qt::WA_WState_Hidden));
}

}  // namespace

ChildArranger::ChildArranger(QWidget& container, Mode mode) : container_(container), mode_(mode) {
  // Only the container is watched at first; children get the filter as they are added.
  container_.installEventFilter(this);
}

void ChildArranger::SetButtonSize(int width, int height) {
  buttonWidth_ = width;
  buttonHeight_ = height;
  // New button sizes take effect at once, without waiting for a resize.
  Arrange();
}

void RequestArrange(QWidget& container) {
  QEvent request(QEvent::LayoutRequest);
  // sendEvent is synchronous, so the container's filter has arranged it by the time this returns.
  QCoreApplication::sendEvent(&container, &request);
}

bool ChildArranger::eventFilter(QObject* watched, QEvent* event) {
  if (arranging_) return false;
  if (watched == &container_) {
    switch (event->type()) {
      case QEvent::ChildAdded:
        // A child added later gets the filter too, so its show, hide and resize events reach this
        // arranger.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
          child->installEventFilter(this);
        }
        break;
      case QEvent::Resize:
      case QEvent::LayoutRequest:
      case QEvent::Show:
        Arrange();
        break;
      default:
        break;
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Resize:
      // The parent test skips a child that has since been moved to another container but still
      // carries this filter.
      if (watched->parent() == &container_) Arrange();
      break;
    default:
      break;
  }
  return false;
}

void ChildArranger::Arrange() {
  if (arranging_) return;
  QScopedValueRollback<bool> busy(arranging_, true);
  if (mode_ == Mode::Align) {
    arrangeAligned();
  } else {
    arrangeToolBar();
  }
}

void ChildArranger::arrangeAligned() {
  QRect free = container_.contentsRect();
  std::vector<std::pair<QWidget*, TAlign>> aligned;
  for (QObject* object : container_.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || !isShownChild(*child)) continue;
    TControl* control = dynamic_cast<TControl*>(child);
    if (control && control->Align() != alNone) aligned.emplace_back(child, control->Align());
  }
  // Top and bottom take the full width first, then left and right take what height remains, and
  // client fills the rest; within a pass, children keep their creation order. Example: contents
  // 100x80, a top child 20 high, a bottom child 10 high and a left child 30 wide give top
  // (0,0,100,20), bottom (0,70,100,10), left (0,20,30,50) and client (30,20,70,50).
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (const auto& [child, align] : aligned) {
      if (align != pass) continue;
      // Clamping to the free space keeps the free rectangle from reaching a negative size.
      const int h = std::min(child->height(), free.height());
      const int w = std::min(child->width(), free.width());
      switch (align) {
        case alTop:
          child->setGeometry(free.left(), free.top(), free.width(), h);
          free.setTop(free.top() + h);
          break;
        case alBottom:
          child->setGeometry(free.left(), free.bottom() - h + 1, free.width(), h);
          free.setBottom(free.bottom() - h);
          break;
        case alLeft:
          child->setGeometry(free.left(), free.top(), w, free.height());
          free.setLeft(free.left() + w);
          break;
        case alRight:
          child->setGeometry(free.right() - w + 1, free.top(), w, free.height());
          free.setRight(free.right() - w);
          break;
        case alClient:
          child->setGeometry(free);
          break;
        case alNone:
          break;
      }
    }
  }
}

void ChildArranger::arrangeToolBar() {
  struct Item {
    QWidget* widget;
    int left;
    int order;
  };
  std::vector<Item> items;
  int order = 0;
  for (QObject* object : container_.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || !isShownChild(*child)) continue;
    const TControl* control = dynamic_cast<TControl*>(child);
    // Children that are not TControls get -1 and sort like controls without a Left.
    items.push_back({child, control ? control->DesignLeft() : -1, order++});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Buttons given a Left come in that order; the others keep their creation order.
    const int left = a.left < 0 ? 1 << 30 : a.left;
    const int right = b.left < 0 ? 1 << 30 : b.left;
    return left < right;
  });
  int x = container_.contentsRect().left();
  const int y = container_.contentsRect().top();
  for (const Item& item : items) {
    QWidget* w = item.widget;
    int width = w->width();
    int height = w->height();
    if (const auto* button = dynamic_cast<const TToolButton*>(w)) {
      // Only tbsButton tool buttons take the common width, but every tool button takes the common
      // height. Example: with size 23x22, a separator 8 wide becomes 8x22.
      if (button->Style() == TToolButton::tbsButton) width = buttonWidth_;
      height = buttonHeight_;
    }
    w->setGeometry(x, y, width, height);
    // Items are packed edge to edge with no spacing.
    x += width;
  }
}

}  // namespace ui
