# The six statements of the income statement run on small fixture databases. The reader
# and the statement files are compiled in here, so the tests need nothing of the window.
file(GLOB statements_test_sql CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/reports/income_statement/sql/*.sql)
erp_add_test(income_statement_statements_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/reports/income_statement/Statements.cpp
    StatementsFixture.cpp
    StatementsFixture.h
    StatementsGrossProfitTest.cpp
    StatementsFinanceTest.cpp
    StatementsExpenseTest.cpp
)
qt_add_resources(income_statement_statements_tests statements_test_sql
  PREFIX /income_statement
  BASE ${CMAKE_SOURCE_DIR}/reports/income_statement
  FILES ${statements_test_sql})
