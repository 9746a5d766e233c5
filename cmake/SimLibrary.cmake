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

# Library files of the sanitizer build compile in batches too, in the folders of SIM_LIB_UNITY_DIRS:
# one compiler run parses the shared headers and instantiates their templates once per batch instead
# of once per file. A file's batch follows from its folder and a hash of its name, never from its
# neighbours in the list, so adding or removing a file leaves the other batches as they are (a
# folder's batch count only doubles as it grows). Files that share a batch must not both define the
# same file-local name; such files are listed in SIM_LIB_UNITY_SKIP and compile on their own. Each
# file keeps its own name and lines in sanitizer reports. Release and benchmark builds compile each
# file on its own, so a file that leans on another's includes still fails there.
option(SIM_LIB_UNITY "Batch library files in the sanitizer build" ON)
set(SIM_LIB_UNITY_DIRS nckernel simstudio CACHE STRING "Top-level folders whose libraries are batched")
# Archives whose programs take only some of their files (the view window's tests take the view, not
# the main window's panes and their editor windows): a batch would pull its neighbours' references in.
set(SIM_LIB_UNITY_SKIP_TARGETS simstudio_shell_wx)

# Files whose file-local names clash with another file's of the same library: compiled on their own.
set(SIM_LIB_UNITY_SKIP
    nckernel/cnc/FanucOffsets.cpp
    nckernel/cnc/FanucStatements.cpp
    nckernel/cnc/OspClassicVariables.cpp
    nckernel/cnc/OspVariableTables.cpp
    nckernel/coords/ArcHolePattern.cpp
    nckernel/coords/CoordinateRotation.cpp
    nckernel/coords/ToolFeature.cpp
    nckernel/coords/WorkCoordinates.cpp
    nckernel/cycles/DrillCycleStepped.cpp
    nckernel/cycles/LapCycles.cpp
    nckernel/cycles/LatheGrooveCycle.cpp
    nckernel/cycles/LatheMultiCycle.cpp
    nckernel/cycles/OspGrooveCycle.cpp
    nckernel/cycles/OspHolePatterns.cpp
    nckernel/cycles/OspMillingPatterns.cpp
    nckernel/cycles/OspRotaryToolCycle.cpp
    nckernel/cycles/OspSlantMachining.cpp
    nckernel/cycles/OspThreadCycle.cpp
    nckernel/cycles/SeicosDrillCycle.cpp
    nckernel/cycles/TosnucMillPatterns.cpp
    nckernel/dialects/HeidenhainCycles.cpp
    nckernel/dialects/HeidenhainPaths.cpp
    nckernel/dialects/HeidenhainProgram.cpp
    nckernel/dialects/HeidenhainWords.cpp
    nckernel/dialects/MacroDialect.cpp
    nckernel/dialects/MacroDialectCalls.cpp
    nckernel/dialects/MacroDialectOffsets.cpp
    nckernel/dialects/MacroDialectSetup.cpp
    nckernel/dialects/MacroEvaluators.cpp
    nckernel/dialects/MacturnEvaluator.cpp
    nckernel/dialects/NedacMEvaluator.cpp
    nckernel/dialects/SeicosTDialect.cpp
    nckernel/dialects/SiemensEvaluator.cpp
    nckernel/dialects/SiemensExpression.cpp
    nckernel/dialects/SiemensFlow.cpp
    nckernel/dialects/SkipMove.cpp
    nckernel/dialects/TosnucEvaluator.cpp
    nckernel/dialects/TosnucStatements.cpp
    nckernel/dialects/TosnucVariables.cpp
    nckernel/dxf/DxfDisplay.cpp
    nckernel/dxf/DxfShapes.cpp
    nckernel/dxf/GuiDxfDisplay.cpp
    nckernel/guiapi/GuiLoadSettings.cpp
    nckernel/guiapi/GuiMachineModelSetSpec.cpp
    nckernel/guiapi/GuiReports.cpp
    nckernel/guiapi/GuiToolLib.cpp
    nckernel/guiapi/GuiToolPreview.cpp
    nckernel/guiapi/GuiViewLayers.cpp
    nckernel/guiapi/GuiWorkBatch.cpp
    nckernel/guiapi/GuiWorkBatchLoad.cpp
    nckernel/guiapi/GuiWorkSetupBuild.cpp
    nckernel/interp/InterpreterState.cpp
    nckernel/interp/LookAhead.cpp
    nckernel/interp/NcTextSearch.cpp
    nckernel/interp/OptimizationSettings.cpp
    nckernel/interp/PositionVariables.cpp
    nckernel/interp/ProgramLabels.cpp
    nckernel/interp/RapidAxisPlan.cpp
    nckernel/interp/RotaryTarget.cpp
    nckernel/interp/RunControl.cpp
    nckernel/interp/TapeOut.cpp
    nckernel/kinematics/BTableOnCRoutine.cpp
    nckernel/kinematics/CTableOnTiltRoutines.cpp
    nckernel/kinematics/FixedHeadOverTablesRoutines.cpp
    nckernel/kinematics/HeadOverTableRoutines.cpp
    nckernel/kinematics/HeadRoutines.cpp
    nckernel/kinematics/IndexHeadYonCRoutine.cpp
    nckernel/kinematics/NutatingHeadRoutine.cpp
    nckernel/kinematics/TableCInvZRoutine.cpp
    nckernel/kinematics/TableRoutines.cpp
    nckernel/kinematics/TiltTableRoutines.cpp
    nckernel/kinematics/TurretRoutines.cpp
    nckernel/machinedef/MachineFileReader.cpp
    nckernel/machinedef/MachineKeywords.cpp
    nckernel/machinedef/NcAddressTable.cpp
    nckernel/machinedef/SpecialKeys.cpp
    nckernel/machinedef/ToolNumberWords.cpp
    nckernel/machinedef/ToolOffsetChange.cpp
    nckernel/motion/CompArcSide.cpp
    nckernel/motion/LengthComp.cpp
    nckernel/motion/RadiusComp.cpp
    nckernel/motion/ReferenceReturn.cpp
    nckernel/motion/RulerDrawing.cpp
    nckernel/motion/ToolChange.cpp
    nckernel/motion/ToolDisplayProfile.cpp
    nckernel/motion/ToolLife.cpp
    nckernel/motion/TurningCorners.cpp
    nckernel/reports/ReportCells.cpp
    nckernel/views/DxfViewDraw.cpp
    nckernel/views/HoleCycle.cpp
    nckernel/views/PreviewHelpers.cpp
    nckernel/views/ToolPathDraw.cpp
    nckernel/views/ToolPathPick.cpp
    nckernel/views/ToolPathSearch.cpp
    nckernel/views/ViewNavigation.cpp
    nckernel/views/ViewOverlay.cpp
    nckernel/workactions/MachineModelAttach.cpp
    nckernel/workactions/MachineModelChecks.cpp
    nckernel/workactions/StockCutAlongMove.cpp
    nckernel/workactions/StockErasePick.cpp
    nckernel/workactions/VmMotionHistory.cpp
    nckernel/workactions/WorkJigPick.cpp
    nckernel/workactions/WorkModels.cpp
    nckernel/workactions/WorkRecorder.cpp
    simstudio/analysis/HoleCheckModel.cpp
    simstudio/analysis/MeasureCollateModel.cpp
    simstudio/analysis/MeasureModel.cpp
    simstudio/analysis/ModelCompKivModel.cpp
    simstudio/analysis/ModelCompModel.cpp
    simstudio/analysis/NcHoleCheckCalls.cpp
    simstudio/analysis/RelCoordModel.cpp
    simstudio/analysis/SafeMonitorModel.cpp
    simstudio/analysis/SectionInfoModel.cpp
    simstudio/analysis/SolidDispModel.cpp
    simstudio/analysis/ThickModel.cpp
    simstudio/analysis/UserViewModel.cpp
    simstudio/analysis/wx/CalcExpressionDlg.cpp
    simstudio/analysis/wx/CalcWcoordDlg.cpp
    simstudio/analysis/wx/DistributionDlg.cpp
    simstudio/analysis/wx/Dxf3ViewDlg.cpp
    simstudio/analysis/wx/DxfAdjustDlg.cpp
    simstudio/analysis/wx/DxfDisplayDlg.cpp
    simstudio/analysis/wx/HoleCheckDlg.cpp
    simstudio/analysis/wx/HoleReportDialog.cpp
    simstudio/analysis/wx/MeasureCollate.cpp
    simstudio/analysis/wx/MeasureMain.cpp
    simstudio/analysis/wx/ModelComp.cpp
    simstudio/analysis/wx/ModelCompKiv.cpp
    simstudio/analysis/wx/RelCoordDlg.cpp
    simstudio/analysis/wx/ReportSelectDialog.cpp
    simstudio/analysis/wx/RulerWnd.cpp
    simstudio/analysis/wx/SafeMonitorDlg.cpp
    simstudio/analysis/wx/SectionInfo.cpp
    simstudio/analysis/wx/SolidDisp.cpp
    simstudio/analysis/wx/Thick.cpp
    simstudio/analysis/wx/ToolPathOut.cpp
    simstudio/analysis/wx/UserView.cpp
    simstudio/nceditor/wx/MdbgRecorder.cpp
    simstudio/nceditor/wx/NcFindReplace.cpp
    simstudio/nceditor/wx/NcPrintFrame.cpp
    simstudio/project/PrjSrSetting.cpp
    simstudio/project/PrjSrWrkJig.cpp
    simstudio/settings/KeyMouseBind.cpp
    simstudio/settings/wx/KeyMouseSetting.cpp
    simstudio/settings/wx/KeyMouseSettingShortcut.cpp
    simstudio/settings/wx/LibrarySetting.cpp
    simstudio/settings/wx/NcEditorSetting.cpp
    simstudio/settings/wx/ProcessSettingPropSheet.cpp
    simstudio/settings/wx/ScreenShotSetting.cpp
    simstudio/settings/wx/VmSetting.cpp
    simstudio/settings/wx/WorkRecorderSetting.cpp
    simstudio/shell/JobsSimstudioProject.cpp
    simstudio/shell/JobsSimstudioSetup.cpp
    simstudio/shell/MainFrameProject.cpp
    simstudio/shell/MainFrameRun.cpp
    simstudio/shell/MainFrameSaveQuery.cpp
    simstudio/shell/MainFrameToolSetting.cpp
    simstudio/shell/MainFrameVmFile.cpp
    simstudio/shell/QxAddInManager.cpp
    simstudio/shell/SimstudioAppProject.cpp
    simstudio/tooldlg/ToolCatalog.cpp
    simstudio/tooldlg/ToolFacemillCalls.cpp
    simstudio/tooldlg/ToolHolderLaunch.cpp
    simstudio/tooldlg/ToolHolderParam.cpp
    simstudio/tooldlg/ToolListSetting.cpp
    simstudio/tooldlg/ToolListTree.cpp
    simstudio/tooldlg/ToolMillFacemillParam.cpp
    simstudio/tooldlg/ToolMillModel.cpp
    simstudio/tooldlg/ToolMillParam.cpp
    simstudio/tooldlg/ToolMillUserParam.cpp
    simstudio/tooldlg/ToolOffsetModel.cpp
    simstudio/tooldlg/ToolPathModel.cpp
    simstudio/tooldlg/ToolTurnLaunch.cpp
    simstudio/tooldlg/ToolTurnModel.cpp
    simstudio/tooldlg/wx/LibToolWx.cpp
    simstudio/tooldlg/wx/TextInputSettingWx.cpp
    simstudio/tooldlg/wx/ToolHolderWx.cpp
    simstudio/tooldlg/wx/ToolListDialog.cpp
    simstudio/tooldlg/wx/ToolListPickers.cpp
    simstudio/tooldlg/wx/ToolMillWx.cpp
    simstudio/tooldlg/wx/ToolOffsetDlg.cpp
    simstudio/tooldlg/wx/ToolSettingLibWx.cpp
    simstudio/tooldlg/wx/ToolTurnOutlineWx.cpp
    simstudio/tooldlg/wx/ToolTurnWx.cpp
    simstudio/uikit/wx/QxToolBarEx.cpp
    simstudio/uikit/wx/QxToolBarsStore.cpp
    simstudio/workui/ChuckJawShapeModel.cpp
    simstudio/workui/JigLib.cpp
    simstudio/workui/SetWrkJigModel.cpp
    simstudio/workui/SetWrkJigPreview.cpp
    simstudio/workui/ShapeChoiceModel.cpp
    simstudio/workui/ShapeSelModel.cpp
    simstudio/workui/VmPropertyModel.cpp
    simstudio/workui/WorkEraseModel.cpp
    simstudio/workui/WorkPageModel.cpp
    simstudio/workui/wx/ChuckJawShapeDlg.cpp
    simstudio/workui/wx/SetPointDlg.cpp
    simstudio/workui/wx/SetWrkJigDlg.cpp
    simstudio/workui/wx/SetWrkJigList.cpp
    simstudio/workui/wx/ShapeChoiceDlg.cpp
    simstudio/workui/wx/ShapeSelDlg.cpp
    simstudio/workui/wx/StockPrecDlg.cpp
    simstudio/workui/wx/VmCompBatchAdd.cpp
    simstudio/workui/wx/VmCompSelect.cpp
    simstudio/workui/wx/VmCompShape.cpp
    simstudio/workui/wx/VmErrCheck.cpp
    simstudio/workui/wx/VmMchCoord.cpp
    simstudio/workui/wx/VmMoveAxis.cpp
    simstudio/workui/wx/VmReplay.cpp
    simstudio/workui/wx/VmSetColDetail.cpp
    simstudio/workui/wx/VmSetSpec.cpp
    simstudio/workui/wx/WorkErase.cpp
    simstudio/workui/wx/WorkPage.cpp
    simstudio/workui/wx/WorkPosDlg.cpp
)
function(sim_library_unity)
  if(NOT SIM_SANITIZE OR NOT SIM_LIB_UNITY)
    return()
  endif()
  _sim_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    string(REGEX REPLACE "/.*" "" top "${rel}")
    if(NOT top IN_LIST SIM_LIB_UNITY_DIRS OR target IN_LIST SIM_LIB_UNITY_SKIP_TARGETS)
      continue()
    endif()
    # The target's batchable files by folder.
    get_target_property(sources ${target} SOURCES)
    set(folders "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      file(RELATIVE_PATH relsource ${PROJECT_SOURCE_DIR} ${source})
      if(relsource IN_LIST SIM_LIB_UNITY_SKIP)
        continue()
      endif()
      cmake_path(GET relsource PARENT_PATH folder)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      list(APPEND folders ${key})
      list(APPEND files_${key} ${source})
      set(rel_${source} ${relsource})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(key IN LISTS folders)
      # About eight files a batch, the batch count a power of two.
      list(LENGTH files_${key} count)
      set(batches 1)
      math(EXPR limit "${count} / 8")
      while(batches LESS limit)
        math(EXPR next "${batches} * 2")
        if(next GREATER limit)
          break()
        endif()
        set(batches ${next})
      endwhile()
      foreach(source IN LISTS files_${key})
        string(MD5 hash "${rel_${source}}")
        string(SUBSTRING ${hash} 0 6 hash)
        math(EXPR batch "0x${hash} % ${batches}")
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${key}_${batch})
      endforeach()
      unset(files_${key})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # gcc raises this only for a file reached by #include, never for the file compiled itself.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endforeach()
endfunction()
