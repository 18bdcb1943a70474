// The documents of a run as JSON, streamed into the output in pieces of about a megabyte.
#include "platform/files/OutputFile.h"
#include "platform/sys/Format.h"
#include "reports/income_statement/StatementWorkbook.h"
#include "reports/income_statement/batch/QueryJson.h"
#include "reports/income_statement/details/DetailDocuments.h"
#include "reports/income_statement/details/DetailOutputs.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace income_statement::details {

namespace {

// One JSON value as text.
QByteArray jsonText(const QJsonValue& value) {
  // QJsonDocument only holds an object or array, so the value is wrapped in a one-element array
  // and the brackets are cut off. For example, 3.5 gives "[3.5]" and then "3.5".
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

QJsonValue jsonValue(const db::Value& value, FieldKind kind) {
  if (const double* number = std::get_if<double>(&value)) {
    // Date fields arrive as double date numbers and are written as date text, not as numbers.
    if (kind == FieldKind::Date) return QJsonValue(sys::DateTimeToStr(*number));
    return JsonNumber(*number);
  }
  if (const qint64* whole = std::get_if<qint64>(&value)) return JsonNumber(static_cast<double>(*whole));
  if (const QString* text = std::get_if<QString>(&value)) return QJsonValue(*text);
  if (const QByteArray* bytes = std::get_if<QByteArray>(&value))
    return QJsonValue(QString::fromLatin1(bytes->toBase64()));
  return QJsonValue(QJsonValue::Null);
}

class JsonSink final : public DocumentSink {
 public:
  // The opening text is only buffered; Finish must be called after the writing, or the last piece
  // is never written and the JSON stays unclosed.
  explicit JsonSink(files::OutputFile& file) : file_(file) { out_ = "{\"lines\": ["; }

  void BeginLine(const DetailLine& line) override {
    kind_ = line.kind;
    // Every line but the first is preceded by a comma.
    out_ += firstLine_ ? "\n{" : ",\n{";
    firstLine_ = false;
    QByteArray match = "{";
    for (const auto& [column, value] : line.match) {
      if (match.size() > 1) match += ", ";
      // Key values are written as Code fields, so numbers stay JSON numbers.
      match += jsonText(column) + ": " + jsonText(jsonValue(value, FieldKind::Code));
    }
    match += "}";
    out_ += "\"key\": " + jsonText(line.key) + ", \"query\": " + jsonText(QLatin1String(line.kind->query)) +
            ", \"match\": " + match + ", \"column\": " + jsonText(QLatin1String(line.kind->column)) +
            ", \"figure\": " + jsonText(JsonNumber(line.figure)) +
            ", \"caption\": " + jsonText(line.caption) + ", \"documents\": [";
    firstDocument_ = true;
    // The field names are rebuilt only when the kind changes, lower-cased and quoted once per kind
    // instead of per document.
    if (names_.empty() || namesKind_ != line.kind) {
      names_.clear();
      for (const DocumentField& field : line.kind->fields)
        names_.push_back(jsonText(QString::fromLatin1(field.column).toLower()));
      namesKind_ = line.kind;
    }
  }

  void Document(const std::vector<db::Value>& fields, double amount) override {
    out_ += firstDocument_ ? "\n  {" : ",\n  {";
    firstDocument_ = false;
    for (size_t f = 0; f < fields.size(); ++f)
      out_ += names_[f] + ": " + jsonText(jsonValue(fields[f], kind_->fields[f].kind)) + ", ";
    out_ += "\"valor\": " + jsonText(JsonNumber(amount)) + "}";
    // Written out once the buffer reaches 1 << 20 = 1048576 bytes, checked after each document, so
    // a piece can run a little past that size.
    if (out_.size() >= kPiece) flush();
  }

  void EndLine(double total, qint64 count) override {
    // A line with no documents gets "[]".
    out_ += firstDocument_ ? "]" : "\n]";
    out_ += ", \"total\": " + jsonText(JsonNumber(total)) + ", \"count\": " + QByteArray::number(count) + "}";
  }

  void Finish() {
    out_ += "\n]}\n";
    flush();
  }

 private:
  static constexpr qsizetype kPiece = 1 << 20;
  void flush() {
    file_.Write(out_);
    out_.clear();
  }

  files::OutputFile& file_;
  QByteArray out_;
  const LineKind* kind_ = nullptr;
  const LineKind* namesKind_ = nullptr;
  std::vector<QByteArray> names_;  // the current kind's field names as JSON texts
  bool firstLine_ = true;
  bool firstDocument_ = true;
};

}  // namespace

// When `only` is set, just that line's documents are written and `lines` is ignored.
void WriteDetailsJson(files::OutputFile& file, const StatementQueries& run,
                      const std::vector<DetailLine>& lines, const DetailLine* only) {
  JsonSink sink(file);
  if (only)
    WriteLineDocuments(run, *only, sink);
  else
    WriteAllDocuments(run, lines, sink);
  sink.Finish();
}

// One tab-separated row per line: key, figure formatted as "#,##0.00", and caption.
QString LinesListing(const std::vector<DetailLine>& lines) {
  QString listing;
  for (const DetailLine& line : lines)
    listing += QStringLiteral("%1\t%2\t%3\n")
                   .arg(line.key, sys::FormatFloat(QStringLiteral("#,##0.00"), line.figure), line.caption);
  return listing;
}

}  // namespace income_statement::details
