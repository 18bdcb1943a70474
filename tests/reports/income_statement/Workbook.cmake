# The statement as a workbook, written from the six statements run on the statements'
# fixture database and read back from the file's XML (with unzip). The writer, the
# statement reader and the statement files are compiled in here, as in the statements'
# tests, so the tests need nothing else of the window.
file(GLOB workbook_test_sql CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/reports/income_statement/sql/*.sql)
erp_add_test(income_statement_workbook_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/reports/income_statement/Statements.cpp
    ${CMAKE_SOURCE_DIR}/reports/income_statement/StatementWorkbook.cpp
    ${CMAKE_SOURCE_DIR}/reports/income_statement/MonthlySheet.cpp
    ${CMAKE_SOURCE_DIR}/forms/XlsxLibraryMessages.cpp
    StatementsFixture.cpp
    StatementsFixture.h
    WorkbookReader.cpp
    WorkbookReader.h
    WorkbookTest.cpp
  LIBS PkgConfig::XLSXWRITER
)
qt_add_resources(income_statement_workbook_tests workbook_test_sql
  PREFIX /income_statement
  BASE ${CMAKE_SOURCE_DIR}/reports/income_statement
  FILES ${workbook_test_sql})
