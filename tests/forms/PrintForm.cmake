# The print form base: click guard, keys, translations and preview.
erp_add_qt_test(forms_print_form_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PrintFormGuardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintFormKeysTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintFormLanguageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintFormPreviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintFormFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/PrintForm.qrc
  LIBS erpmodule erp_qt_test_main
)
