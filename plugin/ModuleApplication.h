#pragma once
// The module's application object: the UI layer's application (owner of the module's
// windows and its dispatch point) that also owns the module's data modules, which are
// not windows. Data modules are freed before the windows, the last created first.
#include "platform/ui/Application.h"

#include <QApplication>
#include <QString>
#include <memory>
#include <type_traits>
#include <vector>

// A non-visual container of components owned by the module's application object.
class TDataModule {
 public:
  TDataModule() = default;
  virtual ~TDataModule() = default;
  TDataModule(const TDataModule&) = delete;
  TDataModule& operator=(const TDataModule&) = delete;

  const QString& Name() const { return name_; }

 protected:
  void SetName(const QString& name) { name_ = name; }

 private:
  QString name_;
};

class TModuleApplication : public ui::TApplication {
 public:
  TModuleApplication() = default;
  ~TModuleApplication();

  // Constructs the data module (its creation handler runs in the constructor) and keeps
  // it; `reference` points at it once it exists. A constructor that raises leaves
  // `reference` empty and the error goes on.
  template <class D>
  void CreateDataModule(D*& reference);
  // Frees it now; one not owned here is left alone.
  void FreeDataModule(TDataModule* dataModule);
  int DataModuleCount() const { return static_cast<int>(dataModules_.size()); }
  TDataModule* DataModules(int index) const { return dataModules_.at(index).get(); }

 private:
  std::vector<std::unique_ptr<TDataModule>> dataModules_;
};

template <class D>
void TModuleApplication::CreateDataModule(D*& reference) {
  static_assert(std::is_base_of_v<TDataModule, D>, "CreateDataModule creates data modules");
  reference = nullptr;
  auto owned = std::make_unique<D>();
  reference = owned.get();
  dataModules_.push_back(std::move(owned));
}

namespace plugin {

// The process's Qt application, which the host normally owns. When the host has none,
// one is created here and lives as long as this object. A host whose Qt application has
// no widgets (a console QCoreApplication) cannot show the module's windows: refused.
class ProcessQtApplication {
 public:
  ProcessQtApplication();
  ~ProcessQtApplication();
  ProcessQtApplication(const ProcessQtApplication&) = delete;
  ProcessQtApplication& operator=(const ProcessQtApplication&) = delete;

  bool CreatedHere() const { return own_ != nullptr; }

 private:
  // QApplication keeps references to its arguments for its whole life.
  int argc_ = 1;
  char name_[32] = "DemonstrativoResultado";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> own_;
};

}  // namespace plugin
