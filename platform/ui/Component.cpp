/*
 * Holds the behaviour shared by every component: finding the owning form, parsing description
 * values, and binding handlers. The typed readers accept one JSON kind each and otherwise go to
 * badValue, which throws EFormDescriptionError naming the property, class and component. Each
 * subclass SetProperty handles its own names and passes the rest down the chain to this one. This
 * one accepts only Name and Tag. AssignHandler stores a handler into whichever event member a
 * TEventRef points to, when the types fit.
 */
#include "platform/ui/Component.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>

namespace ui {

TForm* FormOf(const QObject* object) {
  for (const QObject* o = object; o; o = o->parent()) {
    // The walk starts at the object itself. const_cast is needed because the result is a non-const
    // TForm*.
    if (auto* form = qobject_cast<TForm*>(const_cast<QObject*>(o))) return form;
  }
  return nullptr;
}

// dynamic_cast, because TComponent is a mixin and does not derive from QObject.
TComponent* AsComponent(QObject* object) { return dynamic_cast<TComponent*>(object); }

TForm* TComponent::OwnerForm() const { return FormOf(&self_); }

QString TComponent::ClassName() const {
  // Keeps the part after the last "::", for example "ui::TEdit" becomes "TEdit".
  return QString::fromLatin1(self_.metaObject()->className()).section(QStringLiteral("::"), -1);
}

void TComponent::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("Name")) {
    SetName(stringValue(name, value));
  } else if (name == QLatin1String("Tag")) {
    SetTag(intValue(name, value));
  } else {
    unknownProperty(name);
  }
}

TEventRef TComponent::EventByName(const QString&) { return {}; }

void TComponent::unknownProperty(const QString& name) const {
  throw EFormDescriptionError(
      QStringLiteral("Propriedade '%1' desconhecida em %2 '%3'").arg(name, ClassName(), Name()));
}

void TComponent::badValue(const QString& name, const QJsonValue& value) const {
  const QString text =
      value.isString() ? value.toString()
                       : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
  throw EFormDescriptionError(QStringLiteral("Valor inválido para a propriedade '%1' de %2 '%3': %4")
                                  .arg(name, ClassName(), Name(), text));
}

QString TComponent::stringValue(const QString& name, const QJsonValue& value) const {
  if (!value.isString()) badValue(name, value);
  return value.toString();
}

int TComponent::intValue(const QString& name, const QJsonValue& value) const {
  if (!value.isDouble()) badValue(name, value);
  const double number = value.toDouble();
  // Rejects fractions. For 2.5 the cast gives 2, 2.5 != 2, so badValue throws.
  if (number != static_cast<int>(number)) badValue(name, value);
  return static_cast<int>(number);
}

bool TComponent::boolValue(const QString& name, const QJsonValue& value) const {
  if (!value.isBool()) badValue(name, value);
  return value.toBool();
}

db::DataSource* TComponent::dataSourceValue(const QString& name, const QJsonValue& value) const {
  const QString sourceName = stringValue(name, value);
  // An empty name means no source and skips the lookup.
  if (sourceName.isEmpty()) return nullptr;
  const TForm* form = OwnerForm();
  // A component with no owning form cannot name a source, so any non-empty name fails.
  db::DataSource* source = form ? form->FindDataSource(sourceName) : nullptr;
  if (!source) badValue(name, value);
  return source;
}

QStringList TComponent::linesValue(const QString& name, const QJsonValue& value) const {
  // A string is split at '\n', so "a\nb" gives two lines. An empty string gives one empty line.
  if (value.isString()) return value.toString().split(QLatin1Char('\n'));
  if (!value.isArray()) badValue(name, value);
  QStringList lines;
  for (const QJsonValue& line : value.toArray()) lines << stringValue(name, line);
  return lines;
}

// Returns false when the TEventRef is monostate or the member pointer is null. It also returns
// false when the handler's type does not match the event. A grid click event, which takes a
// column, also accepts a TNotifyEvent: it is wrapped so the column is passed as the sender.
bool AssignHandler(const TEventRef& event, const THandler& handler) {
  return std::visit(
      [&handler](const auto& member) -> bool {
        using Member = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<Member, std::monostate>) {
          return false;
        } else {
          using Event = std::remove_pointer_t<Member>;
          if constexpr (std::is_same_v<Event, TDBGridClickEvent>) {
            const TNotifyEvent* notify = std::get_if<TNotifyEvent>(&handler);
            if (notify && member) {
              *member = [notify = *notify](TColumn& column) { notify(&column); };
              return true;
            }
          }
          const Event* typed = std::get_if<Event>(&handler);
          // Otherwise the types must match exactly.
          if (!typed || !member) return false;
          *member = *typed;
          return true;
        }
      },
      event);
}

}  // namespace ui
