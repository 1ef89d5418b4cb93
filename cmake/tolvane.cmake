# Build helpers shared by every folder.

set_property(GLOBAL PROPERTY TOLVANE_LIBRARIES "")

# Adds every folder below the given top folders that has a CMakeLists.txt.
function(tolvane_add_folders)
  foreach(top ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${top})
      continue()
    endif()
    file(GLOB_RECURSE lists RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${top}/CMakeLists.txt)
    list(SORT lists)
    foreach(f ${lists})
      get_filename_component(dir ${f} DIRECTORY)
      add_subdirectory(${dir})
    endforeach()
  endforeach()
endfunction()

# tolvane_library(NAME SOURCES ... [LIBS ...])
# A static library of one source folder; it is linked into libtolvane.so.
function(tolvane_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY TOLVANE_LIBRARIES ${name})
endfunction()

function(tolvane_link_shared_library)
  get_property(libs GLOBAL PROPERTY TOLVANE_LIBRARIES)
  if(NOT libs)
    return()
  endif()
  add_library(tolvane_shared SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  set_target_properties(tolvane_shared PROPERTIES OUTPUT_NAME tolvane
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  # Whole archives so that every JNI export ends up in the library; the plain list after them
  # brings each library's own dependencies.
  set(files "")
  foreach(lib ${libs})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(tolvane_shared PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${libs})
endfunction()

# tolvane_test(NAME SOURCES ... [LIBS ...] [LABELS ...]); not in a fuzz build.
function(tolvane_test name)
  if(TOLVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} tolvane_testsupport GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "TOLVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
endfunction()

# tolvane_benchmark(NAME SOURCES ... [LIBS ...]): built, never run by ctest.
function(tolvane_benchmark name)
  if(NOT TOLVANE_BENCHMARKS OR TOLVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} tolvane_testsupport benchmark::benchmark)
endfunction()

# tolvane_fuzzer(NAME SOURCES ... [LIBS ...]): libFuzzer targets, clang builds only. The target
# "fuzzers" builds them all and only what they link.
function(tolvane_fuzzer name)
  if(NOT TOLVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  add_dependencies(fuzzers ${name})
  set_property(GLOBAL APPEND PROPERTY TOLVANE_FUZZERS "$<TARGET_FILE:${name}>")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# Lists every fuzz target's program in fuzzers.txt of the build folder, for scripts/fuzz.
function(tolvane_write_fuzzer_list)
  if(NOT TOLVANE_FUZZ)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY TOLVANE_FUZZERS)
  list(JOIN programs "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${text}\n")
endfunction()

# tolvane_test_folder(PREFIX LIBS ...): in a tests/ folder, one test program per *Test.cpp,
# one benchmark per *Bench.cpp and one fuzz target per *Fuzz.cpp, each named PREFIX_<file>.
function(tolvane_test_folder prefix)
  cmake_parse_arguments(A "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    tolvane_test(${prefix}_${n} SOURCES ${t} LIBS ${A_LIBS} LABELS ${A_LABELS})
  endforeach()
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Bench.cpp)
  foreach(b ${benches})
    get_filename_component(n ${b} NAME_WE)
    tolvane_benchmark(${prefix}_${n} SOURCES ${b} LIBS ${A_LIBS})
  endforeach()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Fuzz.cpp)
  foreach(f ${fuzzers})
    get_filename_component(n ${f} NAME_WE)
    tolvane_fuzzer(${prefix}_${n} SOURCES ${f} LIBS ${A_LIBS})
  endforeach()
endfunction()

# tolvane_folder_library(NAME LIBS ...): a source folder's library from every .cpp in it.
function(tolvane_folder_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    tolvane_library(${name} SOURCES ${sources} LIBS ${A_LIBS})
  endif()
endfunction()
