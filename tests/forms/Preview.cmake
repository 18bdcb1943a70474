# TF_Preview over a small in-memory report: generation, page box keys, buttons, zoom list,
# popup shortcuts and the modal Execute.
erp_add_qt_test(forms_preview_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PreviewTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/report/ReportFixture.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/report/ReportTestSupport.cpp
  LIBS erpmodule erp_qt_test_main
)
