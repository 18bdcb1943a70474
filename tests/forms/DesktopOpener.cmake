# Opening a written file with the desktop's program, against a stand-in of the desktop's
# database of programs.
erp_add_qt_test(forms_desktop_opener_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DesktopOpenerTest.cpp
  LIBS erpmodule
)
