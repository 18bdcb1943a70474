# The report search dialog with marking, TF_PesquisaGlobal5Report, with real key and
# mouse events.
erp_add_qt_test(search_report_dialog_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PesquisaGlobal5ReportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchFixture.h
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.h
  LIBS erpmodule SQLite::SQLite3
)
