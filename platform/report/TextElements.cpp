/*
 * Lays text elements out as text runs in a Block, measured with the TextMeasurer of the layout
 * services. Render gets the text from the subclass's Text, lets OnGetText change it, splits it
 * into lines and places one run per non-empty line under the element's alignment. Page-number
 * variables skip this and go to the block's pending list, to be laid out once page numbers are
 * known. Field elements read the current row of the element's pipeline (else the report's) through
 * a display mask, sums take their value from the layout services, and system variables format the
 * run's print date and time.
 */
#include "platform/report/TextElements.h"

#include "platform/db/Fields.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/generator/Block.h"
#include "platform/report/generator/LayoutServices.h"
#include "platform/sys/Format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace report {

namespace {

// Lets a box whose height is a whole number of lines keep its last line despite rounding: a 10 mm
// box with 5 mm lines gives floor((10 + 1e-6) / 5) = 2 even if the height comes out as 9.9999999.
constexpr double kLineTolerance = 1e-6;

// The x where the text starts: right-aligned text of width 20 in a box at left 10 and width 50
// starts at 40. Text wider than the box starts left of the box when aligned right or centred.
double alignedX(Alignment alignment, double left, double width, double textWidth) {
  switch (alignment) {
    case Alignment::Right:
      return left + width - textWidth;
    case Alignment::Center:
      return left + (width - textWidth) / 2;
    case Alignment::Left:
      break;
  }
  return left;
}

}  // namespace

double TppTextElement::Render(LayoutServices& services, const ElementFrame& frame, bool allowStretch,
                              Block& out) const {
  TextMeasurer& measurer = services.Measurer();
  const FontId font = measurer.Intern(font_);
  const QRgb color = font_.color.rgba();
  // Only position, font, colour and alignment are recorded; OnGetText is not called here, and the
  // box keeps its design height.
  if (DependsOnPage()) {
    out.pending.push_back({static_cast<const TppSystemVariable*>(this), font, color, alignment_, frame.left,
                           frame.top, frame.width});
    return frame.height;
  }
  QString text = Text(services);
  if (OnGetText) OnGetText(text);
  // Text emptied by OnGetText prints nothing but still takes the box's height.
  if (text.isEmpty()) return frame.height;

  QStringList lines;
  if (wordWrap_) {
    lines = measurer.Wrap(font, text, frame.width);
  } else {
    // Without word wrap the text stays on one line: each "\r\n" or "\n" becomes a space, while a
    // lone "\r" stays in the text.
    QString single = text;  // shares the field's text unless a line break is replaced
    if (single.contains(QLatin1Char('\n'))) {
      single.replace(QLatin1String("\r\n"), QLatin1String(" "));
      single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    lines << single;
  }
  const LineMetrics metrics = measurer.Metrics(font);
  const bool grows = allowStretch && Stretches();
  if (!grows) {
    // A box that does not grow keeps the lines that fit, and always its first one.
    const auto fitting = static_cast<qsizetype>(std::floor((frame.height + kLineTolerance) / metrics.height));
    lines = lines.mid(0, std::max<qsizetype>(1, fitting));
  }
  double top = frame.top;
  for (const QString& line : lines) {
    // An empty line draws nothing but still moves the next line down, so blank paragraphs keep
    // their space.
    if (!line.isEmpty()) {
      const double width = measurer.Width(font, line);
      TextRun run;
      run.text = line;
      run.font = font;
      run.color = color;
      run.x = alignedX(alignment_, frame.left, frame.width, width);
      run.top = top;
      run.width = width;
      run.height = metrics.height;
      run.baseline = top + metrics.ascent;
      out.commands.emplace_back(std::move(run));
    }
    top += metrics.height;
  }
  // A growing box returns the taller of its design height and its lines: three 5 mm lines in a 10
  // mm box return 15.
  return grows ? std::max(frame.height, top - frame.top) : frame.height;
}

TppDBPipeline* TppDBElement::EffectivePipeline() const {
  return pipeline_ ? pipeline_ : Report().DataPipeline();
}

QString TppDBElement::fieldText() const {
  const TppDBPipeline* pipeline = EffectivePipeline();
  if (!pipeline || dataField_.isEmpty()) return {};
  const db::Field* field = pipeline->FindField(dataField_);
  // A missing field throws only while the pipeline is active; an inactive pipeline gives empty
  // text.
  if (!field && pipeline->Active())
    throw std::runtime_error(QStringLiteral("Campo '%1' não encontrado no pipeline '%2' (%3)")
                                 .arg(dataField_, pipeline->UserName(), UserName())
                                 .toStdString());
  if (!field || pipeline->IsEmpty() || field->IsNull()) return {};
  if (displayFormat_.isEmpty()) return field->DisplayText();
  // Integer fields also go through the FormatFloat mask; any other type ignores the mask and
  // prints AsString.
  switch (field->DataType()) {
    case db::FieldType::Float:
    case db::FieldType::Integer:
      return sys::FormatFloat(displayFormat_, field->AsFloat());
    case db::FieldType::DateTime:
      return sys::FormatDateTime(displayFormat_, field->AsDateTime());
    default:
      return field->AsString();
  }
}

// Memos wrap by default; stretching is on by default as well.
TppDBMemo::TppDBMemo(TppReport& report, QString name) : TppDBElement(report, std::move(name)) {
  SetWordWrap(true);
}

// The running value comes from the layout services, which track the resets; this element only
// formats it.
QString TppDBCalc::Text(const LayoutServices& services) const {
  return FormatValue(services.CalcValue(*this));
}

QString TppDBCalc::FormatValue(double value) const {
  // An empty mask gives FloatToStr's plain text.
  if (DisplayFormat().isEmpty()) return sys::FloatToStr(value);
  return sys::FormatFloat(DisplayFormat(), value);
}

bool TppSystemVariable::DependsOnPage() const {
  return varType_ == SystemVarType::PageNo || varType_ == SystemVarType::PageCount ||
         varType_ == SystemVarType::PageNoDesc;
}

QString TppSystemVariable::Text(const LayoutServices& services) const {
  // All three date kinds format the one date and time of the run, so every element in the run
  // shows the same moment.
  const sys::TDateTime printed = services.PrintDateTime();
  switch (varType_) {
    case SystemVarType::PrintDateTime:
      return displayFormat_.isEmpty() ? sys::DateTimeToStr(printed)
                                      : sys::FormatDateTime(displayFormat_, printed);
    case SystemVarType::Date:
      return displayFormat_.isEmpty() ? sys::DateToStr(printed)
                                      : sys::FormatDateTime(displayFormat_, printed);
    case SystemVarType::Time:
      return displayFormat_.isEmpty() ? sys::TimeToStr(printed)
                                      : sys::FormatDateTime(displayFormat_, printed);
    default:
      return PageText(1, 1);
  }
}

// The mask applies only to the bare numbers; PageNoDesc always prints its fixed sentence, and
// non-page kinds give empty text.
QString TppSystemVariable::PageText(int pageNo, int pageCount) const {
  const auto number = [this](int value) {
    return displayFormat_.isEmpty() ? QString::number(value) : sys::FormatFloat(displayFormat_, value);
  };
  switch (varType_) {
    case SystemVarType::PageNo:
      return number(pageNo);
    case SystemVarType::PageCount:
      return number(pageCount);
    case SystemVarType::PageNoDesc:
      return QStringLiteral("Página %1 de %2").arg(pageNo).arg(pageCount);
    default:
      return {};
  }
}

}  // namespace report
