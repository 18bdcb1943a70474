/*
 * Writes a range of pages of a page model to PDF through QPdfWriter, drawing with the same
 * PagePainter as the other devices. PageLayoutOf maps the model's paper to a margin-free Qt page
 * layout. paint sets resolution, layout and metadata, then draws each page at 1200 units per inch.
 * The two WritePdf overloads differ only in where the writer sends its bytes and in the error
 * message.
 */
#include "platform/report/devices/PdfDevice.h"

#include "platform/report/Units.h"
#include "platform/report/devices/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <stdexcept>

namespace report {

namespace {
constexpr int kPdfResolution = 1200;
}

QPageLayout PageLayoutOf(const PaperSpec& paper) {
  // Letter and A4 use Qt's standard sizes; any other kind is built from its portrait size in
  // millimetres, with orientation applied separately.
  const QPageSize size = paper.kind == PaperKind::Letter ? QPageSize(QPageSize::Letter)
                         : paper.kind == PaperKind::A4
                             ? QPageSize(QPageSize::A4)
                             : QPageSize(paper.PortraitSizeMm(), QPageSize::Millimeter);
  return QPageLayout(
      size, paper.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// Draws the pages into the writer; false when the painter could not start or end.
bool paint(QPdfWriter& writer, const PageModel& pages, int firstPage, int lastPage) {
  writer.setResolution(kPdfResolution);
  writer.setPageLayout(PageLayoutOf(pages.paper));
  writer.setTitle(pages.documentName);
  writer.setCreator(QStringLiteral("Relatórios"));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  PagePainter pagePainter(pages);
  // Millimetres to writer units: 1200 / 25.4 ≈ 47.2 units per mm.
  const double k = writer.resolution() / kMmPerInch;
  const int first = std::max(1, firstPage);
  // E.g. range 3..0 on a 10-page model prints pages 3 to 10; a last page above the count is cut to
  // it; a first page after the last prints none.
  const int last = lastPage > 0 ? std::min(lastPage, pages.PageCount()) : pages.PageCount();
  for (int page = first; page <= last; ++page) {
    // newPage only between pages, since the writer already starts on one.
    if (page > first) writer.newPage();
    pagePainter.Paint(painter, page - 1, k);
  }
  return painter.end();
}

}  // namespace

void WritePdf(const PageModel& pages, const QString& fileName, int firstPage, int lastPage) {
  if (fileName.trimmed().isEmpty()) throw std::runtime_error("Nome do arquivo PDF não informado");
  QPdfWriter writer(fileName);
  if (!paint(writer, pages, firstPage, lastPage))
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo PDF '%1'").arg(fileName).toStdString());
}

void WritePdf(const PageModel& pages, QIODevice& device, int firstPage, int lastPage) {
  QPdfWriter writer(&device);
  if (!paint(writer, pages, firstPage, lastPage))
    throw std::runtime_error("Não foi possível gravar o arquivo PDF");
}

}  // namespace report
