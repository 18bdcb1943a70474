#pragma once
// A window's translator: a table of (component, property, Portuguese, Spanish, English)
// texts. Linked to a dispatcher, it takes the dispatcher's language when it links and
// whenever the dispatcher's language changes, and sets each listed property of the
// window's components to the text of that language. It can also carry the built-in
// texts (message box captions and buttons, ui::ResourceStrings keys) per language.
// It belongs to its window (Qt parent) and unlinks itself when destroyed.
#include "platform/ui/Component.h"

#include <QObject>
#include <QStringList>
#include <vector>

namespace lang {

class TsiLangDispatcher;

class TsiLang : public QObject, public ui::TComponent {
  Q_OBJECT
 public:
  // owner: the window whose components it translates.
  explicit TsiLang(QObject* owner = nullptr);
  ~TsiLang() override;

  TsiLangDispatcher* Dispatcher() const { return dispatcher_; }
  // Links to the dispatcher (unlinking from the previous one) and applies its language.
  void SetDispatcher(TsiLangDispatcher* dispatcher);

  int ActiveLanguage() const { return activeLanguage_; }
  // 1..3 applies that language's texts; any other value is kept and changes nothing.
  void SetActiveLanguage(int language);

  struct Translation {
    QString component;  // a component's name, or the window's own name
    QString property;   // "Caption", "Hint", "Text", "Items", ... (TComponent::SetProperty)
    QStringList texts;  // Portuguese, Spanish, English
  };
  void AddTranslation(const QString& component, const QString& property, const QStringList& texts);
  const std::vector<Translation>& Translations() const { return translations_; }
  // A built-in text (ui::ResourceStrings key) set while this translator is applied.
  void AddResourceText(const QString& key, const QStringList& texts);

  // "Translations": [[component, property, pt, es, en], ...]; "ResourceTexts": [[key,
  // pt, es, en], ...]; "Dispatcher": the name of a dispatcher (unknown name ->
  // EFormDescriptionError); "ActiveLanguage"; "LangNames" is accepted and ignored.
  void SetProperty(const QString& name, const QJsonValue& value) override;
  void Loaded() override;

 private:
  friend class TsiLangDispatcher;
  void apply();
  QObject* target(const QString& component) const;

  TsiLangDispatcher* dispatcher_ = nullptr;
  int activeLanguage_ = 1;
  std::vector<Translation> translations_;
  std::vector<Translation> resourceTexts_;  // component unused
};

}  // namespace lang
