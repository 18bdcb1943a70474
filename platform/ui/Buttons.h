#pragma once
// The tool bar and its buttons: flat speed buttons with caption, hint and glyph, and
// tool buttons used as dividers. Speed buttons never take the focus, so clicking one
// leaves the focused editor where it is (its OnExit does not run).
#include "platform/ui/Arranger.h"
#include "platform/ui/Control.h"

#include <QToolButton>
#include <QWidget>

namespace ui {

class TToolBar : public TWidgetControl<QWidget> {
  Q_OBJECT
 public:
  explicit TToolBar(QWidget* parent = nullptr);

  int ButtonWidth() const { return arranger_.ButtonWidth(); }
  int ButtonHeight() const { return arranger_.ButtonHeight(); }
  void SetButtonWidth(int width) { arranger_.SetButtonSize(width, arranger_.ButtonHeight()); }
  void SetButtonHeight(int height) { arranger_.SetButtonSize(arranger_.ButtonWidth(), height); }

  // Also: ButtonWidth, ButtonHeight; Flat, Transparent, Wrapable are accepted and have
  // no effect of their own.
  void SetProperty(const QString& name, const QJsonValue& value) override;

 private:
  ChildArranger arranger_;
};

// A flat button that does not take the focus. Click() runs OnClick directly, also
// while the button is disabled, and lets its exceptions through to the caller; a click
// of the user runs it through the dispatch point.
class TSpeedButton : public TWidgetControl<QToolButton> {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  bool Flat() const { return autoRaise(); }
  void SetFlat(bool flat) { setAutoRaise(flat); }
  // An image file or Qt resource (":/glyphs/ok.png"); "" removes the glyph.
  void SetGlyph(const QString& path);
  // Glyph above the caption (the default) or beside it.
  void SetGlyphOnTop(bool onTop);

  void Click();
  TNotifyEvent OnClick;

  // Also: Caption, Glyph, Flat, Layout ("blGlyphTop" | "blGlyphLeft"), NumGlyphs
  // (accepted, the glyph has one state).
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;
};

// A tool bar button; in this module only as divider or separator (a gap of its Width).
class TToolButton : public TWidgetControl<QToolButton> {
  Q_OBJECT
 public:
  enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

  explicit TToolButton(QWidget* parent = nullptr);

  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle style);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

  void Click();
  TNotifyEvent OnClick;

  // Also: Style ("tbsDivider"...), Caption.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  TEventRef EventByName(const QString& name) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TToolButtonStyle style_ = tbsButton;
};

}  // namespace ui
