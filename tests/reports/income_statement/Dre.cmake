# The batch command dre, run as a program on the statements' fixture databases.
file(GLOB dre_test_sql CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/reports/income_statement/sql/*.sql)
erp_add_test(income_statement_dre_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/reports/income_statement/Statements.cpp
    StatementsFixture.cpp
    StatementsFixture.h
    DreFixture.h
    DreTest.cpp
    DreMonthsTest.cpp
    DreOptionsFileTest.cpp
    WorkbookReader.cpp
    WorkbookReader.h
)
qt_add_resources(income_statement_dre_tests dre_test_sql
  PREFIX /income_statement
  BASE ${CMAKE_SOURCE_DIR}/reports/income_statement
  FILES ${dre_test_sql})
target_compile_definitions(income_statement_dre_tests PRIVATE DRE_PROGRAM="$<TARGET_FILE:dre>"
  FULL_DISK_SHIM="$<TARGET_FILE:erp_full_disk>")
add_dependencies(income_statement_dre_tests dre erp_full_disk)
