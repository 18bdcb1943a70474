# The rows of dre's JSON document: how a number is written.
erp_add_test(income_statement_query_json_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/reports/income_statement/batch/QueryJson.cpp
    QueryJsonTest.cpp
)
