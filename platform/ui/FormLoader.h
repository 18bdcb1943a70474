#pragma once
// Form descriptions: a JSON file of our own per window class, usually compiled in as a
// Qt resource beside the window's code. The top-level object holds the form's own
// properties and events; "Components" lists the components, each an object with
// "Class" (a registered component class), "Name", its properties, its events and, for
// containers, its own "Components":
//
//   { "Name": "F_Exemplo", "Caption": "Exemplo", "ClientWidth": 400, "ClientHeight": 200,
//     "KeyPreview": true, "OnCreate": "FormCreate", "OnKeyPress": "FormKeyPress",
//     "Components": [
//       { "Class": "TPanel", "Name": "Panel_ToolBar", "Align": "alTop", "Height": 37,
//         "Components": [
//           { "Class": "TSpeedButton", "Name": "B_Sair", "Caption": "&Sair",
//             "Hint": "Fechar a janela", "OnClick": "B_SairClick" } ] },
//       { "Class": "TPopupMenu", "Name": "PopupMenu1", "Components": [
//           { "Class": "TMenuItem", "Name": "Sair1", "Caption": "&Sair", "ShortCut": "Esc",
//             "OnClick": "Sair1Click" } ] } ] }
//
// A key starting with "On" and an upper-case letter is an event; its value is the name
// of a handler the form class registered ("" unbinds). An entry whose Name is already a
// component of the form (made by a base class's description) changes that component
// instead of making a new one: that is how a derived window's description adds to or
// changes its base's. Properties that name other components (PopupMenu, ListSource,
// ActiveControl) and those that depend on others (ItemIndex, KeyValue) are applied
// after every component exists.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace ui {

class TForm;

// Makes a component of a class with the given Qt parent, which owns it.
using ComponentFactory = std::function<QObject*(QObject* parent)>;

// The component classes descriptions may name. The UI classes are known from the
// start; other libraries add theirs (a name registered again replaces the factory).
void RegisterComponentClass(const QString& className, ComponentFactory factory);
bool IsComponentClassRegistered(const QString& className);
// A library that registered classes removes them before it is unloaded: the table
// outlives it, and a factory left behind would point into unloaded code.
void UnregisterComponentClass(const QString& className);
QStringList RegisteredComponentClasses();
// Unknown class or unsuitable parent -> EFormDescriptionError.
QObject* CreateComponent(const QString& className, QObject* parent);

// A factory for a widget class T(QWidget* parent).
template <class T>
ComponentFactory WidgetFactory();

// Reads a description file or resource. Unreadable file or invalid JSON ->
// EFormDescriptionError naming the file and the place of the error.
QJsonObject ReadFormDescription(const QString& path);

class FormLoader {
 public:
  explicit FormLoader(TForm& form) : form_(form) {}
  // Creates and sets up the components of one description, then applies its late
  // properties. Event bindings are kept on the form until it binds its handlers.
  void Load(const QJsonObject& description, const QString& source);

 private:
  struct Late {
    QObject* component;
    QString name;
    QJsonValue value;
  };

  void apply(QObject& component, const QJsonObject& entry, bool isForm);
  void loadChildren(QObject& parent, const QJsonArray& entries);

  TForm& form_;
  QString source_;
  std::vector<Late> late_;
};

QWidget* RequireWidgetParent(QObject* parent, const char* className);

template <class T>
ComponentFactory WidgetFactory() {
  return [](QObject* parent) -> QObject* {
    QWidget* widget = RequireWidgetParent(parent, T::staticMetaObject.className());
    // Owned by its Qt parent.
    return new T(widget);
  };
}

}  // namespace ui
