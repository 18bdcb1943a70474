# The statement of the search dialogs: wrapping, WHERE and ORDER BY sections, the
# predicate, and hostile search words run against a fixture.
erp_add_qt_test(search_statement_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PesquisaSqlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostileWordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchFixture.h
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.h
  LIBS erpmodule SQLite::SQLite3
)
