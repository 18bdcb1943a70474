# The base windows TF_Global_Form5, TF_Single_Form5 and TF_Consult_Form5: keys, closing,
# the search button's focus rule and the title-click sort.
erp_add_qt_test(forms_base_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BaseFormsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseFormsFixture.h
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/ui/GridTestDatabase.h
  LIBS erpmodule erp_qt_test_main SQLite::SQLite3
)
