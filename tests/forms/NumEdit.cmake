# TNumEdit: value rules, key filter, focus entry and exit, mouse selection, unfocused look.
erp_add_qt_test(forms_numedit_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NumEditTest.cpp
  LIBS erpmodule erp_qt_test_main
)
