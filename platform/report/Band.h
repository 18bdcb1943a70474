#pragma once
// A band: a horizontal strip of the report printed at one moment of the run.
#include "platform/report/Component.h"

#include <functional>

namespace report {

class TppGroup;

enum class BandKind { Title, Header, Detail, Summary, Footer, GroupHeader, GroupFooter };

// Static: the band keeps its height. Dynamic: it grows to hold stretching elements.
enum class PrintHeight { Static, Dynamic };

class TppBand : public TppComponent, public ElementContainer {
 public:
  TppBand(TppReport& report, QString name, BandKind kind, TppGroup* group = nullptr);

  BandKind Kind() const { return kind_; }
  TppGroup* Group() const { return group_; }

  double Height() const;  // report units
  void SetHeight(double value);
  double HeightMm() const { return heightMm_; }
  void SetHeightMm(double height) { heightMm_ = height; }
  PrintHeight GetPrintHeight() const { return printHeight_; }
  void SetPrintHeight(PrintHeight printHeight) { printHeight_ = printHeight; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  // BeforePrint runs each time the band is about to be laid out (and may hide it or change
  // its height); AfterPrint once it is placed on a page.
  std::function<void()> BeforePrint;
  std::function<void()> AfterPrint;

 private:
  BandKind kind_;
  TppGroup* group_;
  double heightMm_ = 0;
  PrintHeight printHeight_ = PrintHeight::Static;
  bool visible_ = true;
};

}  // namespace report
