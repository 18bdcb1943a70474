# The export services of the print form base and the export chooser: workbooks and PDF
# files read back from disk.
find_package(ZLIB REQUIRED)
erp_add_qt_test(forms_export_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ExportWorkbookTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportPdfTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportChooserTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/ExportXlsxReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportXlsxReader.h
  LIBS erpmodule ZLIB::ZLIB
)
