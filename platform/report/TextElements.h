#pragma once
// Elements that print text: fixed captions, field values, memos that grow downward,
// sums and system variables. All are transparent; the font carries the colour.
#include "platform/report/Component.h"
#include "platform/report/Font.h"

#include <QString>
#include <functional>

namespace db {
class Field;
}

namespace report {

class TppDBPipeline;
class TppGroup;

enum class Alignment { Left, Right, Center };

class TppTextElement : public TppPrintable {
 public:
  FontSpec& Font() { return font_; }
  const FontSpec& Font() const { return font_; }
  void SetFont(const FontSpec& font) { font_ = font; }
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap) { wordWrap_ = wrap; }

  // The text as it would print now (page variables: page 1 of 1).
  virtual QString Text(const LayoutServices& services) const = 0;
  // Page numbers are known only once the page is finished; such text is laid out then.
  virtual bool DependsOnPage() const { return false; }

  // Runs each time the text is laid out and may change what prints (page numbers, laid
  // out once the pages are counted, excepted).
  std::function<void(QString& text)> OnGetText;

  double Render(LayoutServices& services, const ElementFrame& frame, bool allowStretch,
                Block& out) const override;

 protected:
  using TppPrintable::TppPrintable;
  virtual bool Stretches() const { return false; }

 private:
  FontSpec font_;
  Alignment alignment_ = Alignment::Left;
  bool wordWrap_ = false;
};

class TppLabel : public TppTextElement {
 public:
  using TppTextElement::TppTextElement;
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }
  QString Text(const LayoutServices&) const override { return caption_; }

 private:
  QString caption_;
};

// Shared by the elements that read a pipeline field.
class TppDBElement : public TppTextElement {
 public:
  TppDBPipeline* DataPipeline() const { return pipeline_; }
  void SetDataPipeline(TppDBPipeline* pipeline) { pipeline_ = pipeline; }
  const QString& DataField() const { return dataField_; }
  void SetDataField(const QString& field) { dataField_ = field; }
  // Numbers: a FormatFloat mask; dates: a FormatDateTime mask. Empty: the field's own text.
  const QString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString& mask) { displayFormat_ = mask; }

  // The pipeline read: the element's own, else the one its report traverses.
  TppDBPipeline* EffectivePipeline() const;

 protected:
  using TppTextElement::TppTextElement;
  QString fieldText() const;

 private:
  TppDBPipeline* pipeline_ = nullptr;
  QString dataField_;
  QString displayFormat_;
};

class TppDBText : public TppDBElement {
 public:
  using TppDBElement::TppDBElement;
  QString Text(const LayoutServices&) const override { return fieldText(); }
};

// Word-wrapped field text that grows downward to show all of it (when Stretch is on and
// its band has a dynamic height).
class TppDBMemo : public TppDBElement {
 public:
  TppDBMemo(TppReport& report, QString name);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }
  QString Text(const LayoutServices&) const override { return fieldText(); }

 protected:
  bool Stretches() const override { return stretch_; }

 private:
  bool stretch_ = true;
};

enum class CalcType { Sum, Count };

// A running calculation over a pipeline field. A row counts when its detail band is placed
// on a page. The value restarts when the reset group breaks; with ResetOnPage it holds the
// rows of the current page only. Without either it runs over the whole (child) report.
class TppDBCalc : public TppDBElement {
 public:
  using TppDBElement::TppDBElement;
  CalcType GetCalcType() const { return calcType_; }
  void SetCalcType(CalcType type) { calcType_ = type; }
  TppGroup* ResetGroup() const { return resetGroup_; }
  void SetResetGroup(TppGroup* group) { resetGroup_ = group; }
  bool ResetOnPage() const { return resetOnPage_; }
  void SetResetOnPage(bool reset) { resetOnPage_ = reset; }

  QString Text(const LayoutServices& services) const override;
  QString FormatValue(double value) const;

 private:
  CalcType calcType_ = CalcType::Sum;
  TppGroup* resetGroup_ = nullptr;
  bool resetOnPage_ = false;
};

enum class SystemVarType { PageNo, PageCount, PageNoDesc, PrintDateTime, Date, Time };

class TppSystemVariable : public TppTextElement {
 public:
  using TppTextElement::TppTextElement;
  SystemVarType VarType() const { return varType_; }
  void SetVarType(SystemVarType type) { varType_ = type; }
  // Dates: a FormatDateTime mask; page numbers: a FormatFloat mask.
  const QString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString& mask) { displayFormat_ = mask; }

  QString Text(const LayoutServices& services) const override;
  QString PageText(int pageNo, int pageCount) const;
  bool DependsOnPage() const override;

 private:
  SystemVarType varType_ = SystemVarType::PageNo;
  QString displayFormat_;
};

}  // namespace report
