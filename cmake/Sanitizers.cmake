if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets are linked in the same tree as everything else, so the libraries they
# call are built once, instrumented for coverage, and serve the tests as well.
if(CORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CORVANE_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  # The test programs' own code (target property CORVANE_TEST_CODE) is left out: no fuzz
  # target runs it, and the coverage hooks on every comparison slow its build.
  add_compile_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:CORVANE_TEST_CODE>>>:-fsanitize=fuzzer-no-link>)
endif()
