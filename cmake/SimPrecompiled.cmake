# Precompiled headers, one per kind of target. gcc takes a precompiled header only when the compile
# matches the one that built it: the same optimisation (each level the libraries compile at,
# -O0 test and benchmark programs), -fPIC or -fPIE, and no macro that the headers test defined differently (the toolkit's
# _FILE_OFFSET_BITS, -pthread's _REENTRANT) or missing. So each kind has a donor target built once
# with that kind's flags and none of a target's own defines, and every target of the kind reuses its
# header. A compile that could not use it says so (CMake adds -Winvalid-pch) and parses the headers
# itself.
#
# sim_precompiled_headers() runs once every target is declared (end of the top-level list), so a
# target added anywhere gets its header without a line of its own: test programs (sim_test) and
# benchmark programs (sim_bench) theirs, every other library the library header, and a target that
# reaches the toolkit (sim_wx) the toolkit's variant. Here, too, each library gets its optimisation
# level (sim_library_opt_level), since the header it reuses must be built at the same one. A target with DISABLE_PRECOMPILE_HEADERS or its
# own precompiled headers is left as it is; other executables (the program's main) have none.

# Standard headers most of the project's files reach; parsing them was about a third of a typical
# kernel file's compile.
set(SIM_PCH_STD_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <cwchar>
    <cwctype> <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <new>
    <set> <sstream> <string> <string_view> <system_error> <utility> <vector>)
# The toolkit's headers that its windows share; every toolkit file pulls most of them.
set(SIM_PCH_WX_HEADERS
    <wx/wx.h> <wx/aui/framemanager.h> <wx/propgrid/propgrid.h> <wx/propgrid/props.h> <wx/artprov.h>
    <wx/clrpicker.h> <wx/dcbuffer.h> <wx/dnd.h> <wx/fileconf.h> <wx/filename.h> <wx/listctrl.h>
    <wx/treectrl.h> <wx/wupdlock.h>)

# _sim_pch_donor(<name> <kind> <headers...>): an empty object library that builds the header with
# the flags of <kind> (lib: the libraries', their level added by the caller; prog: the -O0
# position-independent executables').
function(_sim_pch_donor name kind)
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "")
  endif()
  add_library(${name} OBJECT ${source})
  if(kind STREQUAL "prog")
    sim_unoptimised(${name})
    # Compiled as the programs' own files are (-fPIE, not a library's -fPIC), or gcc ignores it.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# _sim_reaches_wx(<target> <out-var>): whether the target links the toolkit, directly or through
# the libraries it links. Answers are kept per target (global property SIM_PCH_WX_<target>).
function(_sim_reaches_wx target out)
  get_property(known GLOBAL PROPERTY SIM_PCH_WX_${target} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY SIM_PCH_WX_${target})
    set(${out} ${answer} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY SIM_PCH_WX_${target} OFF) # a cycle ends here
  set(answer OFF)
  if(target STREQUAL "sim_wx")
    set(answer ON)
  else()
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS links interface_links)
      # Strip generator expressions down to the names they hold ($<LINK_LIBRARY:...,name>).
      string(REGEX REPLACE "^\\$<[A-Z_]+:([^,>]*,)?" "" item "${item}")
      string(REGEX REPLACE ">$" "" item "${item}")
      if(item AND TARGET ${item})
        _sim_reaches_wx(${item} sub)
        if(sub)
          set(answer ON)
          break()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY SIM_PCH_WX_${target} ${answer})
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

function(_sim_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _sim_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(sim_precompiled_headers)
  # gcc's precompiled headers only; the fuzz tree (clang) compiles without.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  _sim_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT sources OR disabled OR own OR reused)
      continue()
    endif()
    get_target_property(kind ${target} SIM_PCH_KIND)
    if(NOT kind)
      if(type STREQUAL "EXECUTABLE")
        continue()
      endif()
      set(kind lib)
    endif()
    set(wx OFF)
    if(TARGET sim_wx)
      _sim_reaches_wx(${target} wx)
    endif()
    set(level "")
    if(kind STREQUAL "lib")
      sim_library_opt_level(${target} ${wx} level)
    endif()
    set(donor sim_${kind})
    if(wx)
      string(APPEND donor _wx)
    endif()
    if(NOT level STREQUAL "")
      string(APPEND donor _O${level})
      target_compile_options(${target} PRIVATE -O${level})
    endif()
    string(APPEND donor _pch)
    if(NOT TARGET ${donor})
      if(kind STREQUAL "test")
        set(headers <gtest/gtest.h>)
      elseif(kind STREQUAL "bench")
        set(headers <benchmark/benchmark.h>)
      else()
        set(headers "")
      endif()
      list(APPEND headers ${SIM_PCH_STD_HEADERS})
      if(wx)
        list(APPEND headers ${SIM_PCH_WX_HEADERS})
      endif()
      if(kind STREQUAL "lib")
        _sim_pch_donor(${donor} lib ${headers})
        if(NOT level STREQUAL "")
          target_compile_options(${donor} PRIVATE -O${level})
        endif()
      else()
        _sim_pch_donor(${donor} prog ${headers})
      endif()
      if(kind STREQUAL "test")
        target_link_libraries(${donor} PRIVATE GTest::gtest)
      elseif(kind STREQUAL "bench")
        target_link_libraries(${donor} PRIVATE benchmark::benchmark)
      endif()
      if(wx)
        target_link_libraries(${donor} PRIVATE sim_wx)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endforeach()
endfunction()
