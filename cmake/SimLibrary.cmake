# sim_shared_library(<name> EXPORT_DEFINE <macro>)
#
# A deliverable shared library is built from a static archive <name>_static (position-independent,
# hidden visibility). Sub-folders add their sources to <name>_static with target_sources(); the shared
# library takes the whole archive, and tests link the archive so they can reach internal classes.
# Another library's archive links ${SIM_LINK_<name>}: the shared library, or in the fuzz tree the archive.
# <macro> is defined while compiling the library, so its export header marks symbols as exported.
function(sim_shared_library name)
  cmake_parse_arguments(A "" "EXPORT_DEFINE" "" ${ARGN})
  add_library(${name}_static STATIC)
  target_compile_definitions(${name}_static PUBLIC ${A_EXPORT_DEFINE})
  target_include_directories(${name}_static PUBLIC ${PROJECT_SOURCE_DIR})
  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_static>")
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  if(SIM_FUZZ)
    # Fuzz targets link the archives; clang leaves the sanitizer runtime out of shared libraries,
    # so the deliverable itself is not built there, and the archives link each other instead.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    set(SIM_LINK_${name} ${name}_static CACHE INTERNAL "")
  else()
    set(SIM_LINK_${name} ${name} CACHE INTERNAL "")
  endif()
endfunction()

# Test files of one program compile in batches of SIM_UNITY_BATCH (0: all; one compiler run parses the
# shared project and standard headers once per batch); 1 compiles each file on its own. Each file
# keeps its own name and lines in failure messages. File-local names must therefore differ between
# the files of one program; a file that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION.
set(SIM_UNITY_BATCH 8 CACHE STRING "Test files per compiler run (1: no batching, 0: one per program)")
function(sim_unity target)
  if(NOT SIM_UNITY_BATCH EQUAL 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SIM_UNITY_BATCH})
    # gcc raises this only for a file reached by #include, never for the file compiled itself: a
    # fixture in an anonymous namespace is sound in a test file, batched or not.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# sim_test(<name> SOURCES ... LIBS ... [ENVIRONMENT VAR=value ...]): one GoogleTest program,
# registered with ctest as one test; its own output names every case and failure. ENVIRONMENT is
# set while it runs.
function(sim_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE SIM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                                             SIM_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")
  sim_unoptimised(${name})
  # The shared precompiled test header (SimPrecompiled.cmake).
  set_property(TARGET ${name} PROPERTY SIM_PCH_KIND test)
  sim_unity(${name})
  # One process per program: a sanitized process per test case cost more than the cases themselves.
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  # A temporary folder of its own: programs run side by side, and the kernel's fallback files in the
  # temporary folder (the standard stock, work files) carry the same names in every process.
  set(tmp "${CMAKE_CURRENT_BINARY_DIR}/tmp-${name}")
  file(MAKE_DIRECTORY "${tmp}")
  set(environment "TMPDIR=${tmp}" ${A_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# sim_bench(<name> SOURCES ... LIBS ...): one Google Benchmark program (built, run by hand).
function(sim_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  sim_unoptimised(${name})
  set_property(TARGET ${name} PROPERTY SIM_PCH_KIND bench)
endfunction()
