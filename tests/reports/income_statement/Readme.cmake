# The README's own dre commands, read from README.md and run on a fresh demo database
# created by a user the demo does not know.
erp_add_test(income_statement_readme_tests SOURCES ReadmeDreTest.cpp)
target_compile_definitions(income_statement_readme_tests PRIVATE DRE_PROGRAM="$<TARGET_FILE:dre>"
  ERPDB_PROGRAM="$<TARGET_FILE:erpdb>" SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(income_statement_readme_tests dre erpdb)
