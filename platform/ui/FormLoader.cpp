/*
 * Builds a form's components from a JSON form description. A process-wide table maps class names
 * to factories, and ReadFormDescription parses a file into a JSON object. FormLoader::Load walks
 * that object with apply: Name is set first, then the plain properties, with Visible and Enabled
 * last. Event bindings are handed to the form for later, and late properties are deferred.
 * loadChildren reuses a component of the same name or makes a new one under its parent, then
 * recurses through apply. Once the whole tree is applied, Load sets the deferred properties.
 */
#include "platform/ui/FormLoader.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ChoiceCtrls.h"
#include "platform/ui/Component.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Exceptions.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StdCtrls.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

namespace ui {

namespace {

// The registry of component classes: the process's one table, filled with the UI
// classes on first use and extended by other libraries at their start-up.
QHash<QString, ComponentFactory>& registry() {
  // The static table is built on the first call of registry(), so a RegisterComponentClass made
  // before any load still extends this same table. TPrintDialog and TMenuItem skip WidgetFactory
  // because they accept a parent that is not a widget.
  static QHash<QString, ComponentFactory> classes{
      {QStringLiteral("TPanel"), WidgetFactory<TPanel>()},
      {QStringLiteral("TGroupBox"), WidgetFactory<TGroupBox>()},
      {QStringLiteral("TBevel"), WidgetFactory<TBevel>()},
      {QStringLiteral("TToolBar"), WidgetFactory<TToolBar>()},
      {QStringLiteral("TSpeedButton"), WidgetFactory<TSpeedButton>()},
      {QStringLiteral("TToolButton"), WidgetFactory<TToolButton>()},
      {QStringLiteral("TLabel"), WidgetFactory<TLabel>()},
      {QStringLiteral("TEdit"), WidgetFactory<TEdit>()},
      {QStringLiteral("TMemo"), WidgetFactory<TMemo>()},
      {QStringLiteral("TCheckBox"), WidgetFactory<TCheckBox>()},
      {QStringLiteral("TComboBox"), WidgetFactory<TComboBox>()},
      {QStringLiteral("TRadioButton"), WidgetFactory<TRadioButton>()},
      {QStringLiteral("TImage"), WidgetFactory<TImage>()},
      {QStringLiteral("TRadioGroup"), WidgetFactory<TRadioGroup>()},
      {QStringLiteral("TDateEdit"), WidgetFactory<TDateEdit>()},
      {QStringLiteral("TDBLookupComboBox"), WidgetFactory<TDBLookupComboBox>()},
      {QStringLiteral("TPopupMenu"), WidgetFactory<TPopupMenu>()},
      {QStringLiteral("TPrintDialog"),
       [](QObject* parent) -> QObject* { return new TPrintDialog(parent); }},  // owned by its parent
      {QStringLiteral("TMenuItem"),
       [](QObject* parent) -> QObject* {
         // qobject_cast gives null for a null parent as well, so a menu item with no parent is
         // rejected too.
         if (!qobject_cast<TPopupMenu*>(parent)) {
           throw EFormDescriptionError(QStringLiteral("TMenuItem precisa estar dentro de um TPopupMenu"));
         }
         return new TMenuItem(parent);  // owned by its menu
       }},
  };
  return classes;
}

// Properties applied once every component of the description exists.
bool isLate(const QString& name) {
  // The comparison is case-sensitive: "popupmenu" is applied at once as a plain property.
  static const QStringList late{QStringLiteral("PopupMenu"), QStringLiteral("ListSource"),
                                QStringLiteral("ActiveControl"), QStringLiteral("ItemIndex"),
                                QStringLiteral("KeyValue")};
  return late.contains(name);
}

bool isEvent(const QString& key) {
  // "OnClick" counts as an event; "On" and "Online" do not, because the third character must be
  // upper case.
  return key.size() > 2 && key.startsWith(QLatin1String("On")) && key[2].isUpper();
}

}  // namespace

void RegisterComponentClass(const QString& className, ComponentFactory factory) {
  // QHash::insert replaces the factory already stored under the same name.
  registry().insert(className, std::move(factory));
}

bool IsComponentClassRegistered(const QString& className) { return registry().contains(className); }

void UnregisterComponentClass(const QString& className) { registry().remove(className); }

QStringList RegisteredComponentClasses() { return registry().keys(); }

QObject* CreateComponent(const QString& className, QObject* parent) {
  // The lookup is case-sensitive, so "tpanel" does not find TPanel.
  const auto it = registry().constFind(className);
  if (it == registry().constEnd()) {
    throw EFormDescriptionError(QStringLiteral("Classe de componente desconhecida: '%1'").arg(className));
  }
  // The factory itself may throw, for example RequireWidgetParent when the parent is not a widget.
  return it.value()(parent);
}

QWidget* RequireWidgetParent(QObject* parent, const char* className) {
  auto* widget = qobject_cast<QWidget*>(parent);
  if (!widget) {
    throw EFormDescriptionError(
        QStringLiteral("%1 precisa estar dentro de um controle").arg(QLatin1String(className)));
  }
  return widget;
}

QJsonObject ReadFormDescription(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EFormDescriptionError(QStringLiteral("Descrição de formulário não encontrada: '%1'").arg(path));
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  // error.offset is the byte position in the file where parsing stopped.
  if (error.error != QJsonParseError::NoError) {
    throw EFormDescriptionError(QStringLiteral("Descrição de formulário inválida '%1' (posição %2): %3")
                                    .arg(path)
                                    .arg(error.offset)
                                    .arg(error.errorString()));
  }
  if (!document.isObject()) {
    throw EFormDescriptionError(
        QStringLiteral("Descrição de formulário inválida '%1': esperado um objeto").arg(path));
  }
  return document.object();
}

void FormLoader::Load(const QJsonObject& description, const QString& source) {
  source_ = source;
  // late_ is cleared before and after each load, so one loader can load several descriptions in
  // turn without reapplying earlier deferred values.
  late_.clear();
  apply(form_, description, true);
  // The deferred values run in the order apply met them: depth-first through the tree and, within
  // an entry, in key order.
  for (const Late& late : late_) AsComponent(late.component)->SetProperty(late.name, late.value);
  late_.clear();
}

void FormLoader::apply(QObject& component, const QJsonObject& entry, bool isForm) {
  TComponent* target = AsComponent(&component);
  // Name first: later properties and messages refer to it.
  if (auto name = entry.constFind(QLatin1String("Name")); name != entry.constEnd()) {
    target->SetProperty(QStringLiteral("Name"), name.value());
  }
  // QJsonObject::keys returns the keys sorted, and stable_partition keeps that order. For example,
  // {Width, Visible, Caption, Enabled} becomes Caption, Width, Enabled, Visible.
  QStringList keys = entry.keys();
  // Visible and Enabled last among the plain properties, so geometry is set first.
  std::stable_partition(keys.begin(), keys.end(), [](const QString& key) {
    return key != QLatin1String("Visible") && key != QLatin1String("Enabled");
  });
  for (const QString& key : keys) {
    const QJsonValue value = entry.value(key);
    // For the top-level entry, a "Class" key is not skipped; it goes to the form's SetProperty
    // like any other key.
    if (key == QLatin1String("Name") || key == QLatin1String("Components") ||
        (!isForm && key == QLatin1String("Class")))
      continue;
    if (isEvent(key)) {
      if (!value.isString()) {
        throw EFormDescriptionError(QStringLiteral("%1: o evento '%2' de '%3' deve nomear um manipulador")
                                        .arg(source_, key, target->Name()));
      }
      // EventByName returning alternative index 0 is taken to mean the component has no event of
      // that name.
      if (target->EventByName(key).index() == 0) {
        throw EFormDescriptionError(QStringLiteral("%1: %2 '%3' não tem o evento '%4'")
                                        .arg(source_, target->ClassName(), target->Name(), key));
      }
      // The handler name is not checked here, and "" is accepted as well. The form resolves or
      // unbinds it when it binds its handlers.
      form_.addPendingBinding(&component, key, value.toString());
    } else if (isLate(key)) {
      late_.push_back({&component, key, value});
    } else {
      target->SetProperty(key, value);
    }
  }
  // Children come after the entry's own properties, so a container already has its name and
  // geometry when its children are made.
  if (auto children = entry.constFind(QLatin1String("Components")); children != entry.constEnd()) {
    if (!children.value().isArray()) {
      throw EFormDescriptionError(
          QStringLiteral("%1: 'Components' de '%2' deve ser uma lista").arg(source_, target->Name()));
    }
    loadChildren(component, children.value().toArray());
  }
}

void FormLoader::loadChildren(QObject& parent, const QJsonArray& entries) {
  for (const QJsonValue& value : entries) {
    if (!value.isObject()) {
      throw EFormDescriptionError(
          QStringLiteral("%1: componente inválido em '%2'").arg(source_, parent.objectName()));
    }
    const QJsonObject entry = value.toObject();
    // An absent Name or Class reads as an empty string.
    const QString name = entry.value(QLatin1String("Name")).toString();
    const QString className = entry.value(QLatin1String("Class")).toString();
    // FindComponent compares without regard to case across every descendant of the form. When it
    // finds a component, that component is changed in place and the entry's Class is not compared
    // with it.
    QObject* component = name.isEmpty() ? nullptr : form_.FindComponent(name);
    if (!component) {
      if (className.isEmpty()) {
        throw EFormDescriptionError(
            QStringLiteral("%1: o componente '%2' não tem 'Class'").arg(source_, name));
      }
      component = CreateComponent(className, &parent);
    }
    // A component found by name may be any QObject, so it is checked here before apply uses it as
    // a component.
    if (!AsComponent(component)) {
      throw EFormDescriptionError(QStringLiteral("%1: '%2' não é um componente").arg(source_, name));
    }
    apply(*component, entry, false);
  }
}

}  // namespace ui
