# Precompiled headers: most of what the Qt libraries and the test programs compile is the same
# few headers of the standard library, Qt and GoogleTest, parsed again for every file. Each
# target precompiles its own set once (targets differ in definitions and include folders, so
# they cannot share one): that costs about as much as compiling two or three of its files and saves a
# quarter to a half of every file's time, so targets of fewer files than
# CORVANE_PCH_MINIMUM_SOURCES compile without.
#
# corvane_precompile(<target> [GTEST] [QT Core|Gui|Widgets])
#
# QT names the highest Qt module the target uses itself: a library that keeps to QtCore and
# QtGui never sees QtWidgets' headers through its precompiled header. With
# -DCORVANE_PCH=OFF every file includes what it uses on its own, which shows an include a
# file forgot.
option(CORVANE_PCH "Precompile the common headers of the Qt libraries and the test programs" ON)

set(CORVANE_PCH_MINIMUM_SOURCES 8)
set(CORVANE_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <filesystem> <functional> <map>
  <memory> <mutex> <optional> <span> <stdexcept> <string> <string_view> <thread> <utility>
  <variant> <vector>)
set(CORVANE_PCH_QT_Core <QCoreApplication> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl>)
set(CORVANE_PCH_QT_Gui ${CORVANE_PCH_QT_Core} <QGuiApplication> <QImage> <QKeyEvent> <QPainter> <QRect> <QScreen>)
set(CORVANE_PCH_QT_Widgets ${CORVANE_PCH_QT_Gui} <QApplication> <QLabel> <QPushButton> <QVBoxLayout> <QWidget>)
set(CORVANE_PCH_GTEST <gmock/gmock.h> <gtest/gtest.h>)

function(corvane_precompile target)
  if(NOT CORVANE_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "GTEST" "QT" "" ${ARGN})
  # GCC 12 loses the system-header mark of what comes from a precompiled header: libstdc++'s
  # inlined string code then fails the build with false -Warray-bounds errors, at -O2 and at
  # the test programs' -O1 alike, and GCC gained little from it (it loads a header slowly).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "[.]cpp$")
  list(LENGTH sources source_count)
  if(source_count LESS CORVANE_PCH_MINIMUM_SOURCES)
    return()
  endif()
  set(headers ${CORVANE_PCH_STD})
  if(ARG_QT)
    if(NOT DEFINED CORVANE_PCH_QT_${ARG_QT})
      message(FATAL_ERROR "corvane_precompile(${target}): QT takes Core, Gui or Widgets, not ${ARG_QT}")
    endif()
    list(APPEND headers ${CORVANE_PCH_QT_${ARG_QT}})
  endif()
  if(ARG_GTEST)
    list(APPEND headers ${CORVANE_PCH_GTEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  # ccache caches files built with a precompiled header only when told to ignore the
  # header's definitions and time macros; otherwise every such file is a miss.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()
