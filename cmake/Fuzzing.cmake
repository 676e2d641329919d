# A fuzz build folder is a sanitizer build as a whole: every object is compiled with coverage,
# address and undefined-behaviour checks, and every program links the sanitizer runtimes, so the
# libraries the fuzz targets share with qbook, qbkinit and the benchmarks link everywhere. Only
# the targets in fuzz/ take libFuzzer's main (see qb_fuzzer there).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QB_BUILD_FUZZERS needs clang (CC=clang CXX=clang++); this is ${CMAKE_CXX_COMPILER_ID}")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
