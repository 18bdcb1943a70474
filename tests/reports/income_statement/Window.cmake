# The income statement window: its controls and defaults, the code checks, the run and
# the chain of its queries, the search buttons and the statement workbook, on a small
# database of the fixture's own.
erp_add_qt_test(income_statement_window_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowShowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowAccessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowChecksTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSearchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowExportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowAcceleratorsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookReader.h
  LIBS erpmodule erp_plugin_fixture erp_qt_test_main
)
