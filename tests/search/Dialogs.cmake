# The search dialogs with real key and mouse events: TF_PesquisaGlobal5,
# TF_PesquisaGlobal2, TF_PesquisaGlobal and TF_PesquisaMultiplaSelecao5.
erp_add_qt_test(search_dialog_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PesquisaGlobal5Test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PesquisaGlobal2Test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PesquisaGlobalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PesquisaMultiplaTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchFixture.h
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.h
  LIBS erpmodule SQLite::SQLite3
)
