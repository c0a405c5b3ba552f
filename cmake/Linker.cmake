# The linker: GNU ld spends most of a test program's link reading debug sections and static
# archives; lld (clang) and gold (gcc) do the same work in a fraction of its time. Without them
# installed the compiler's default linker is used. -DCORVANE_FAST_LINKER=OFF keeps the default.
option(CORVANE_FAST_LINKER "Link with lld (clang) or gold (gcc) when installed" ON)

if(CORVANE_FAST_LINKER)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(corvane_linker lld)
  else()
    set(corvane_linker gold)
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${corvane_linker})
  check_cxx_source_compiles("int main() { return 0; }" CORVANE_HAVE_LD_${corvane_linker})
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(CORVANE_HAVE_LD_${corvane_linker})
    add_link_options(-fuse-ld=${corvane_linker})
  endif()
endif()
