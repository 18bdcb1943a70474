# erp_add_qt_test(name SOURCES a.cpp b.cpp [LIBS x y])
# A Qt Test executable with the shared main of tests/platform/ui/TestMain.h (test classes
# register themselves with ERP_QT_TEST), linked with the UI library and registered with
# CTest. Windows run on the offscreen platform.
function(erp_add_qt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE erp_qt_test_main erpui Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
