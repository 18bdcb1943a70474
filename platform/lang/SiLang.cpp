/*
 * Holds a window's per-language text table and pushes the chosen language's texts into the
 * window's components and into ui::ResourceStrings. The language arrives through SetDispatcher,
 * SetActiveLanguage, the description properties read by SetProperty, or Loaded. Each of these ends
 * in apply. While the owning form is still loading, apply is held back, so Loaded applies once
 * every component exists.
 */
#include "platform/lang/SiLang.h"

#include "platform/lang/LangDispatcher.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/ResourceStrings.h"

#include <QJsonArray>

namespace lang {

namespace {

// Descriptions may declare a translator as a component of the window.
const bool registered = [] {
  // Lets form descriptions create this class by the name TsiLang; the new object takes the window
  // as its Qt parent.
  ui::RegisterComponentClass(QStringLiteral("TsiLang"), [](QObject* parent) -> QObject* {
    return new TsiLang(parent);
  });  // owned by parent
  return true;
}();

// While its window is still loading, a translator links but applies nothing: the
// window's components may not all exist yet (Loaded applies then).
bool windowLoading(const QObject* translator) {
  const ui::TForm* form = ui::FormOf(translator);
  return form && form->Loading();
}

}  // namespace

TsiLang::TsiLang(QObject* owner) : QObject(owner), ui::TComponent(static_cast<QObject&>(*this)) {
  (void)registered;
}

TsiLang::~TsiLang() {
  // Removes itself from the dispatcher's list so the dispatcher never calls back into a destroyed
  // translator.
  if (dispatcher_) dispatcher_->unlink(this);
}

void TsiLang::SetDispatcher(TsiLangDispatcher* dispatcher) {
  // Setting the same dispatcher again does nothing, not even a re-apply.
  if (dispatcher == dispatcher_) return;
  if (dispatcher_) dispatcher_->unlink(this);
  dispatcher_ = dispatcher;
  if (!dispatcher_) return;
  dispatcher_->link(this);
  activeLanguage_ = dispatcher_->ActiveLanguage();
  if (!windowLoading(this)) apply();
}

void TsiLang::SetActiveLanguage(int language) {
  activeLanguage_ = language;
  if (!windowLoading(this)) apply();
}

void TsiLang::Loaded() {
  // Takes the dispatcher's language again, so with a dispatcher linked its language wins over an
  // ActiveLanguage read from the description, whatever their order.
  if (dispatcher_) activeLanguage_ = dispatcher_->ActiveLanguage();
  apply();
}

void TsiLang::AddTranslation(const QString& component, const QString& property, const QStringList& texts) {
  translations_.push_back({component, property, texts});
}

void TsiLang::AddResourceText(const QString& key, const QStringList& texts) {
  resourceTexts_.push_back({QString(), key, texts});
}

QObject* TsiLang::target(const QString& component) const {
  // Searches from the form that holds this translator, or from the Qt parent when there is no
  // form; names match ignoring case.
  QObject* root = ui::FormOf(this);
  if (!root) root = parent();
  if (!root) return nullptr;
  if (root->objectName().compare(component, Qt::CaseInsensitive) == 0) return root;
  // Inside a form the lookup goes only through FindComponent; the recursive child scan below runs
  // only for a root that is not a form.
  if (auto* form = qobject_cast<ui::TForm*>(root)) return form->FindComponent(component);
  for (QObject* object : root->findChildren<QObject*>()) {
    if (object->objectName().compare(component, Qt::CaseInsensitive) == 0 && ui::AsComponent(object))
      return object;
  }
  return nullptr;
}

void TsiLang::apply() {
  if (activeLanguage_ < 1 || activeLanguage_ > 3) return;
  // Language 1..3 maps to text index 0..2, so 2 (Spanish) picks texts[1].
  const int index = activeLanguage_ - 1;
  for (const Translation& row : translations_) {
    // Rows with fewer texts than the language needs are skipped instead of being read past their
    // end.
    if (index >= row.texts.size()) continue;
    // A row for a component the window does not have (any more) translates nothing.
    if (ui::TComponent* component = ui::AsComponent(target(row.component))) {
      component->SetProperty(row.property, QJsonValue(row.texts[index]));
    }
  }
  for (const Translation& row : resourceTexts_) {
    // ui::ResourceStrings is shared, so the translator applied last decides these texts.
    if (index < row.texts.size()) ui::ResourceStrings::Set(row.property, row.texts[index]);
  }
}

void TsiLang::SetProperty(const QString& name, const QJsonValue& value) {
  // Requires an array of arrays, each exactly width strings long, and returns them as string
  // lists; any other shape goes to badValue.
  const auto rows = [&](int width) {
    if (!value.isArray()) badValue(name, value);
    std::vector<QStringList> result;
    for (const QJsonValue& row : value.toArray()) {
      if (!row.isArray() || row.toArray().size() != width) badValue(name, row);
      QStringList cells;
      for (const QJsonValue& cell : row.toArray()) cells << stringValue(name, cell);
      result.push_back(cells);
    }
    return result;
  };
  if (name == QLatin1String("Translations")) {
    // Five cells: component, property and three texts, so row.mid(2) holds exactly three.
    for (const QStringList& row : rows(5)) AddTranslation(row[0], row[1], row.mid(2));
  } else if (name == QLatin1String("ResourceTexts")) {
    for (const QStringList& row : rows(4)) AddResourceText(row[0], row.mid(1));
  } else if (name == QLatin1String("Dispatcher")) {
    const QString dispatcherName = stringValue(name, value);
    TsiLangDispatcher* dispatcher = TsiLangDispatcher::Find(dispatcherName);
    // An empty name that finds no dispatcher is not an error: it unlinks the current dispatcher.
    if (!dispatcher && !dispatcherName.isEmpty()) {
      throw ui::EFormDescriptionError(
          QStringLiteral("Despachante de idiomas '%1' não encontrado").arg(dispatcherName));
    }
    SetDispatcher(dispatcher);
  } else if (name == QLatin1String("ActiveLanguage")) {
    SetActiveLanguage(intValue(name, value));
  } else if (name == QLatin1String("LangNames")) {
    // Only the value's form is checked; the result is dropped.
    linesValue(name, value);
  } else {
    ui::TComponent::SetProperty(name, value);
  }
}

}  // namespace lang
