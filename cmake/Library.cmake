# corvane_library(<target> [QT] [LIBRARIES ...] [PRIVATE_LIBRARIES ...])
#
# The one way a library is declared: a static library made of every .cpp, .h, .ui and .qrc
# in the current folder (subfolders are libraries of their own); a folder of headers alone
# is a header-only library. Several people add files
# to these folders at once; globbing keeps them from editing one list, and CONFIGURE_DEPENDS
# picks a new file up at the next build. A folder without sources stops the configure step:
# a module must never drop out of the build unnoticed. With QT, moc, uic and rcc run.
function(corvane_library target)
  cmake_parse_arguments(ARG "QT" "" "LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources AND NOT headers)
    message(FATAL_ERROR "${target}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(NOT sources)
    # Only interfaces so far: a header-only library.
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBRARIES})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    # The precompiled Qt headers stop at the highest module the library links itself.
    set(qt_module Core)
    foreach(module Gui Widgets)
      if(Qt6::${module} IN_LIST ARG_LIBRARIES)
        set(qt_module ${module})
      endif()
    endforeach()
    corvane_precompile(${target} QT ${qt_module})
  endif()
  corvane_warnings(${target})
endfunction()
