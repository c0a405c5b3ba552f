if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets are linked in the same tree as everything else, so the libraries they
# call are built once, instrumented for coverage, and serve the tests as well. Only the fuzz
# targets and what they link carry the coverage hooks (corvane_fuzz_coverage() marks them with
# the target property CORVANE_FUZZ_COVERAGE): code no fuzz target runs gains nothing from a
# hook on every comparison, and builds and runs its tests slower for it.
if(CORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CORVANE_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options($<$<BOOL:$<TARGET_PROPERTY:CORVANE_FUZZ_COVERAGE>>:-fsanitize=fuzzer-no-link>)
endif()

function(corvane_fuzz_coverage_mark target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(marked ${target} CORVANE_FUZZ_COVERAGE)
  if(imported OR marked)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  else()
    set_target_properties(${target} PROPERTIES CORVANE_FUZZ_COVERAGE ON)
    get_target_property(libraries ${target} LINK_LIBRARIES)
  endif()
  foreach(library ${libraries})
    corvane_fuzz_coverage_mark(${library})
  endforeach()
endfunction()

# corvane_fuzz_coverage(<target>...): called once every target is declared, with the fuzz
# targets.
function(corvane_fuzz_coverage)
  foreach(target ${ARGN})
    corvane_fuzz_coverage_mark(${target})
  endforeach()
endfunction()
