// A host without a Qt application of its own: the library makes one when it loads, its
// windows live in it, and unloading the library takes it away again.
#include "plugin/Exports.h"

#include <dlfcn.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

namespace {

int failures = 0;

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "FALHOU: %s\n", what);
  ++failures;
}

}  // namespace

int main(int, char** argv) {
  const QString library = QFileInfo(QString::fromLocal8Bit(argv[0])).dir().filePath(kPluginLibraryName);
  check(!QCoreApplication::instance(), "nenhuma aplicação Qt antes de carregar");

  void* handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  check(handle != nullptr, "a biblioteca carrega");
  if (!handle) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  check(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr,
        "a biblioteca criou uma QApplication ao carregar");
  bool startupWindows = false;
  for (QWidget* window : QApplication::topLevelWidgets())
    startupWindows = startupWindows || window->objectName() == QLatin1String("F_Erro");
  check(startupWindows, "as janelas de início existem");

  const auto libExit = reinterpret_cast<LibExitFunction>(dlsym(handle, "LibExit"));
  check(libExit != nullptr, "LibExit exportada");
  if (libExit) libExit();
  dlclose(handle);
  check(!QCoreApplication::instance(), "a QApplication do módulo se vai com a biblioteca");
  return failures == 0 ? 0 : 1;
}
