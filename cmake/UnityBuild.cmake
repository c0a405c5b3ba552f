# Unity builds: with -DCORVANE_UNITY=ON every target compiles its files in batches of
# CORVANE_UNITY_BATCH_SIZE, each batch one translation unit. The headers all files of a target
# share (the standard library, Qt, GoogleTest) are then parsed, instantiated and, in the
# sanitizer tree, instrumented once a batch instead of once a file. CI builds so; the edit
# loop is better off without it (a change recompiles the whole batch).
#
# Files of one batch see each other's file-local names: two files of a target must not give
# different things the same name in an anonymous namespace (nor shadow one another's). A new
# file shifts the batches after it, so such a clash can first show in CI: rename one of the
# two names, or add the file to CORVANE_UNITY_SEPARATE_FILES below to compile it on its own.
option(CORVANE_UNITY "Compile each target's files in batches (unity build)" OFF)
set(CORVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Files compiled together in one batch of a unity build")

if(CORVANE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${CORVANE_UNITY_BATCH_SIZE})
endif()

# Files a unity build compiles on their own, by file name: each gives a file-local name a
# meaning that another file of its target gives it differently.
set(CORVANE_UNITY_SEPARATE_FILES
  CorpusScoringTests.cpp DefaultImageAnalyzer.cpp EntryCopyTests.cpp FolderOperationsTests.cpp
  JpegImageTests.cpp ModernRequestAttemptTests.cpp PngTextChunkWalk.cpp
  RecognitionWithRecoveryTests.cpp SettingsFileFormat.cpp TextAnalyzerTests.cpp
  VNRecognizeTextRequestTests.cpp ZbarCommand.cpp)

function(corvane_unity_collect_targets folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    corvane_unity_collect_targets(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# corvane_unity_separate(): called once every target is declared.
function(corvane_unity_separate)
  if(NOT CORVANE_UNITY OR NOT CORVANE_UNITY_SEPARATE_FILES)
    return()
  endif()
  corvane_unity_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      get_filename_component(name ${source} NAME)
      if(name IN_LIST CORVANE_UNITY_SEPARATE_FILES)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
