# The statement run by dre with and without the speed rewrites, on copies of the demo data
# changed to break them: the same bytes both ways.
erp_add_test(income_statement_speed_rewrites_tests
  SOURCES SpeedRewritesTest.cpp
  LIBS SQLite::SQLite3
)
target_compile_definitions(income_statement_speed_rewrites_tests PRIVATE DRE_PROGRAM="$<TARGET_FILE:dre>")
add_dependencies(income_statement_speed_rewrites_tests dre)
