# Shared build rules: one static library per source folder, one test program per test folder.

function(qb_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QB_WERROR)
    target_compile_options(${target} PRIVATE -Werror -Wno-error=deprecated-declarations)
  endif()
endfunction()

# Qt's strict string rules: no implicit conversion between char*/QByteArray and QString (the
# encoding of every text is chosen where it is written), no QUrl from a bare string, no narrowing
# in connect() and no Q_FOREACH.
function(qb_strict_strings target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH)
endfunction()

# qb_library(<name> [DEPS <targets>...])
# Builds every .cpp/.h/.qrc of the calling folder into one static library.
function(qb_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  qb_warnings(${name})
endfunction()

# qb_test(<name> [DEPS <targets>...])
# Builds every *_test.cpp of the calling folder into one GoogleTest program; CTest runs each
# test case in a process of its own with a fresh configuration folder (see tests/support).
function(qb_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE qb_test_support ${A_DEPS})
  qb_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# qb_program(<name> <sources>... [DEPS <targets>...])
# A program of the suite: built into <build>/bin and installed into the top of the
# installation folder, beside "Data" and "Attach".
function(qb_program name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  qb_warnings(${name})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()
