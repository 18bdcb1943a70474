# The documents behind the statement's lines: the detail statements run after the six on the
# statements' fixture database, their outputs, and their text against the statements'. The
# details' code and the statement files are compiled in here, as in the statements' tests.
file(GLOB details_test_sql CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/reports/income_statement/sql/*.sql)
file(GLOB details_test_detail_sql CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/reports/income_statement/sql/detail/*.sql)
erp_add_test(income_statement_details_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/reports/income_statement/Statements.cpp
    ${CMAKE_SOURCE_DIR}/reports/income_statement/details/DetailKinds.cpp
    ${CMAKE_SOURCE_DIR}/reports/income_statement/details/DetailLines.cpp
    ${CMAKE_SOURCE_DIR}/reports/income_statement/details/DetailDocuments.cpp
    ${CMAKE_SOURCE_DIR}/reports/income_statement/details/DetailWorkbook.cpp
    ${CMAKE_SOURCE_DIR}/forms/XlsxLibraryMessages.cpp
    StatementsFixture.cpp
    StatementsFixture.h
    WorkbookReader.cpp
    WorkbookReader.h
    DetailsTest.cpp
  LIBS PkgConfig::XLSXWRITER
)
qt_add_resources(income_statement_details_tests details_test_sql
  PREFIX /income_statement
  BASE ${CMAKE_SOURCE_DIR}/reports/income_statement
  FILES ${details_test_sql})
# Named as the module names them: the details' code initialises them by that name.
qt_add_resources(income_statement_details_tests erpmodule_income_statement_detail_sql
  PREFIX /income_statement
  BASE ${CMAKE_SOURCE_DIR}/reports/income_statement
  FILES ${details_test_detail_sql})
