#pragma once
// The generated pages: per page an ordered list of draw commands in millimetres from the
// paper's top left corner. Text is already wrapped into lines and placed; devices only
// draw. Fonts and images are held once by the model and referred to by index, so a page
// full of elements stays a list of small values.
#include "platform/report/Font.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <variant>
#include <vector>

namespace report {

using FontId = int;
using ImageId = int;

struct TextRun {  // one line of text
  QString text;
  FontId font = 0;
  QRgb color = 0xff000000;
  double x = 0, top = 0;  // line box
  double width = 0, height = 0;
  double baseline = 0;  // absolute y of the baseline
};

struct LineCmd {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double weight = 0;  // pen width in mm
  QRgb color = 0xff000000;
};

struct RectCmd {
  QRectF rect;
  bool filled = false;
  QRgb fill = 0xffffffff;
  double penWidth = 0;  // mm; 0 = no outline
  QRgb penColor = 0xff000000;
};

struct ImageCmd {
  ImageId image = 0;
  QRectF rect;  // where the whole picture is drawn
};

struct CheckBoxCmd {
  QRectF rect;
  bool checked = false;
};

using DrawCommand = std::variant<TextRun, LineCmd, RectCmd, ImageCmd, CheckBoxCmd>;

// Vertical extent [top, bottom] of a command, and the command moved by (dx, dy).
std::pair<double, double> VerticalExtent(const DrawCommand& command);
void Translate(DrawCommand& command, double dx, double dy);

struct Page {
  std::vector<DrawCommand> commands;
};

enum class PaperKind { Letter, A4, Custom };
enum class Orientation { Portrait, Landscape };

struct PaperSpec {
  PaperKind kind = PaperKind::A4;
  Orientation orientation = Orientation::Portrait;
  QSizeF customSizeMm;  // portrait width x height, for Custom
  double marginTop = 6.35, marginBottom = 6.35, marginLeft = 6.35, marginRight = 6.35;

  QSizeF PortraitSizeMm() const;
  QSizeF SizeMm() const;  // as oriented
};

class PageModel {
 public:
  PaperSpec paper;
  QString documentName;
  std::vector<Page> pages;
  std::vector<FontSpec> fonts;  // by FontId
  std::vector<QImage> images;   // by ImageId

  int PageCount() const { return static_cast<int>(pages.size()); }
  // All text of a page, lines in drawing order joined with '\n' (for tests and search).
  QString PageText(int pageIndex) const;
};

}  // namespace report
