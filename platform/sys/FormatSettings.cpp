/*
 * Builds the settings the formatting code reads. The default constructor fills in the Portuguese
 * month and day names, with every other field taken from the header's initialisers.
 * FormatSettingsForLocale then changes only the decimal and thousands separators, using a locale
 * name that NumericLocaleName takes from the environment. FormatSettings returns the current
 * module context's settings when one is current, and otherwise one process-wide set built on first
 * use. The bookkeeping for module contexts keeps file-level statics shared by every ModuleContext
 * and ModuleScope: a current pointer, the number of open scopes and the list of live contexts.
 */
#include "platform/sys/FormatSettings.h"

#include "platform/sys/ModuleContext.h"

#include <vector>

#include <QLocale>
#include <cstdlib>

namespace sys {

TFormatSettings::TFormatSettings()
    : ShortMonthNames{QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
                      QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                      QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"),
                      QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")},
      LongMonthNames{QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                     QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
                     QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
                     QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")},
      ShortDayNames{QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                    QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                    QStringLiteral("sáb")},
      LongDayNames{QStringLiteral("domingo"),      QStringLiteral("segunda-feira"),
                   QStringLiteral("terça-feira"),  QStringLiteral("quarta-feira"),
                   QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
                   QStringLiteral("sábado")} {}

TFormatSettings FormatSettingsForLocale(const QString& localeName) {
  TFormatSettings settings;
  // "pt_BR.UTF-8@euro" -> "pt_BR": the codeset and modifier do not change separators.
  QString base = localeName.trimmed();
  // indexOf returns -1 when the character is absent, and left(-1) keeps the whole string. So
  // "pt_BR.UTF-8@euro" loses "@euro" first and then ".UTF-8".
  base = base.left(base.indexOf(QLatin1Char('@')));
  base = base.left(base.indexOf(QLatin1Char('.')));
  if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX")) return settings;

  const QLocale locale(base);
  if (locale.language() == QLocale::C) return settings;  // a name Qt does not know
  const QString decimal = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  // A separator that Qt gives as more than one character leaves the default in place.
  if (decimal.size() == 1) settings.DecimalSeparator = decimal.front();
  if (group.size() == 1) settings.ThousandSeparator = group.front();
  return settings;
}

QString NumericLocaleName() {
  // The first variable that is set and not empty wins. An empty LC_ALL falls through to
  // LC_NUMERIC.
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return QString::fromLocal8Bit(value);
  }
  return QStringLiteral("C");
}

TFormatSettings& FormatSettings() {
  if (ModuleContext* module = CurrentModule()) return module->formatSettings;
  // Built once, on the first call made with no current module. Later changes to the environment
  // are not seen.
  static TFormatSettings settings = FormatSettingsForLocale(NumericLocaleName());
  return settings;
}

// --- The module contexts

namespace {

// Null means the process's own settings are in use.
ModuleContext* current = nullptr;
// The number of ModuleScope objects alive. SetCurrentModule acts only when this is 0.
int depth = 0;

std::vector<ModuleContext*>& liveContexts() {
  static std::vector<ModuleContext*> contexts;
  return contexts;
}

}  // namespace

// Each context takes its settings from the environment at construction and registers itself, so
// ModuleContexts() lists contexts in creation order.
ModuleContext::ModuleContext() : formatSettings(FormatSettingsForLocale(NumericLocaleName())) {
  liveContexts().push_back(this);
}

ModuleContext::~ModuleContext() {
  std::erase(liveContexts(), this);
  // Destroying the current context falls back to the process's settings rather than leaving
  // current pointing at freed memory.
  if (current == this) current = nullptr;
}

const std::vector<ModuleContext*>& ModuleContexts() { return liveContexts(); }

ModuleContext* CurrentModule() { return current; }

// Saves the context current before the scope, so scopes must close in reverse order of opening for
// each destructor to restore the right one.
ModuleScope::ModuleScope(ModuleContext* context) : previous_(current) {
  current = context;
  ++depth;
}

ModuleScope::~ModuleScope() {
  --depth;
  current = previous_;
}

int ModuleScope::Depth() { return depth; }

void SetCurrentModule(ModuleContext* context) {
  // Inside an open scope the call is ignored, so the scope's context stays current until it
  // closes.
  if (depth == 0) current = context;
}

}  // namespace sys
