#pragma once
// Placement of a container's children. In Align mode the aligned children (TControl
// Align) are laid out as the VCL does: top ones stacked from the top edge at their own
// height, bottom ones from the bottom, then left and right ones, and the client one
// fills what is left; children without alignment keep their own geometry. In ToolBar
// mode the visible children are put side by side from the left, ordered by the Left
// they were given (then by creation); tool buttons that are not dividers take the
// bar's button size.
#include <QObject>

class QWidget;

namespace ui {

class ChildArranger : public QObject {
 public:
  enum class Mode { Align, ToolBar };

  // Watches the container and its children; lives as a member of the container.
  ChildArranger(QWidget& container, Mode mode);

  void SetButtonSize(int width, int height);
  int ButtonWidth() const { return buttonWidth_; }
  int ButtonHeight() const { return buttonHeight_; }

  void Arrange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void arrangeAligned();
  void arrangeToolBar();

  QWidget& container_;
  Mode mode_;
  int buttonWidth_ = 23;
  int buttonHeight_ = 22;
  bool arranging_ = false;
};

// Asks the container's arranger, if it has one, to lay out its children again.
void RequestArrange(QWidget& container);

}  // namespace ui
