# The application object and the simstudio program, kept out of the shell library's sources.
# The frame's jobs (Jobs*.cpp) stay in the shell library: the frame starts them.
file(GLOB simstudio_app_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/SimstudioApp*.cpp)
list(REMOVE_ITEM simstudio_shell_sources ${simstudio_app_sources} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
add_library(simstudio_app STATIC ${simstudio_app_sources})
target_link_libraries(simstudio_app PUBLIC simstudio_shell_nckernel simstudio_project_kernel simstudio_settings_nckernel
                                          simstudio_tooldlg_nckernel)
add_executable(simstudio ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(simstudio PRIVATE simstudio_app)
# Where the toolkit is built the program shows its main window unless it runs headless.
if(TARGET sim_wx)
  target_link_libraries(simstudio PRIVATE simstudio_shell_wx simstudio_nceditor_wx)
  target_compile_definitions(simstudio PRIVATE SIM_WITH_WINDOW=1)
endif()
