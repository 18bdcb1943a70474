# The statement's report layout and print-time handlers: its page model and its PDF,
# from in-memory tables shaped like the six queries' results.
erp_add_test(income_statement_layout_test
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/platform/report/TestMain.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/report/ReportFixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/report/ReportTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutPdfTest.cpp
  LIBS erpmodule
)
