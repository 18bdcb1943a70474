#pragma once
// What every component of a window has, whatever Qt class it is built on: a name, a
// tag, the properties a form description may set and the events it may bind by name.
// Mixed into a Qt class (the component is that Qt object); the Qt parent owns it.
#include "platform/ui/Events.h"

#include <QJsonValue>
#include <QString>

namespace db {
class DataSource;
}

namespace ui {

class TForm;

class TComponent {
 public:
  explicit TComponent(QObject& self) : self_(self) {}
  virtual ~TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  QObject& Object() const { return self_; }
  QString Name() const { return self_.objectName(); }
  void SetName(const QString& name) { self_.setObjectName(name); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  // The window this component belongs to (the first TForm among its Qt parents, or
  // itself); null when it is in none.
  TForm* OwnerForm() const;
  // The name of the component's class for messages ("TEdit").
  QString ClassName() const;

  // Sets a property from a form description or a translation. Unknown property or a
  // value of the wrong kind -> EFormDescriptionError naming both.
  virtual void SetProperty(const QString& name, const QJsonValue& value);
  // The event member called `name` ("OnClick"); monostate when there is none.
  virtual TEventRef EventByName(const QString& name);
  // Called on every component of a form once its descriptions have loaded and its
  // handlers are bound, before OnCreate.
  virtual void Loaded() {}

 protected:
  [[noreturn]] void unknownProperty(const QString& name) const;
  [[noreturn]] void badValue(const QString& name, const QJsonValue& value) const;
  // Typed readers of a description value; a value of another kind -> badValue.
  QString stringValue(const QString& name, const QJsonValue& value) const;
  int intValue(const QString& name, const QJsonValue& value) const;
  bool boolValue(const QString& name, const QJsonValue& value) const;
  // A string or an array of strings (an array joined with line breaks is not needed:
  // each element is a line).
  QStringList linesValue(const QString& name, const QJsonValue& value) const;
  // A data source registered on the component's window, by name; "" is none. A name the
  // window does not know -> badValue.
  db::DataSource* dataSourceValue(const QString& name, const QJsonValue& value) const;

 private:
  QObject& self_;
  int tag_ = 0;
};

// The component mixed into a Qt object, or null.
TComponent* AsComponent(QObject* object);
// The first TForm among the object and its Qt parents, or null.
TForm* FormOf(const QObject* object);

}  // namespace ui
