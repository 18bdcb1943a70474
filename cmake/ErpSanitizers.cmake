# ERP_SANITIZE: everything built with AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/test --sanitize). ERP_FUZZ: the same, plus libFuzzer's coverage, and the
# fuzz targets of fuzz/ (scripts/fuzz). Both want clang; a plain build has neither.
option(ERP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ERP_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

if(ERP_SANITIZE OR ERP_FUZZ)
  set(erp_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  if(ERP_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "ERP_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    list(APPEND erp_sanitizers -fsanitize=fuzzer-no-link)
  endif()
  add_compile_options(${erp_sanitizers})
  add_link_options(-fsanitize=address,undefined)
endif()
