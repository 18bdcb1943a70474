# dre --details, --detail-of and --list-lines run as a program on the statements' fixture.
file(GLOB dre_details_test_sql CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/reports/income_statement/sql/*.sql)
erp_add_test(income_statement_dre_details_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/reports/income_statement/Statements.cpp
    StatementsFixture.cpp
    StatementsFixture.h
    DreFixture.h
    DreDetailsTest.cpp
    WorkbookReader.cpp
    WorkbookReader.h
)
qt_add_resources(income_statement_dre_details_tests dre_details_test_sql
  PREFIX /income_statement
  BASE ${CMAKE_SOURCE_DIR}/reports/income_statement
  FILES ${dre_details_test_sql})
target_compile_definitions(income_statement_dre_details_tests PRIVATE DRE_PROGRAM="$<TARGET_FILE:dre>")
add_dependencies(income_statement_dre_details_tests dre)
