#pragma once
// The font of a report text, and the loading of the font files the reports use.
#include <QColor>
#include <QFont>
#include <QString>
#include <cstddef>

namespace report {

struct FontSpec {
  QString name = QStringLiteral("Arial");
  double size = 10.0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QColor color = Qt::black;

  bool operator==(const FontSpec& other) const = default;
};

struct FontSpecHash {
  std::size_t operator()(const FontSpec& font) const;
};

// Registers the report font files (Liberation Sans, Serif and Mono, metric twins of Arial,
// Times New Roman and Courier New) with Qt once per process. Fonts added from files keep
// their real bold and italic faces and embed as readable text in PDF files. Needs a
// QGuiApplication. Throws std::runtime_error when no Liberation Sans file is found.
void LoadReportFonts();

// The family actually used for a report font name ("Arial" -> "Liberation Sans").
QString ResolveFamily(const QString& name);

// The QFont for a style at a point size. Hinting, kerning and ligatures are off, so text
// is as wide on a screen as it was when the page was laid out.
QFont MakeFont(const FontSpec& style, double pointSize);

}  // namespace report
