# The control panel component, part two: the panel driver and the framework component, as a
# static library for the tests and as the component library libJub.so, whose one export is
# ComponentInterface. A simulated panel on a pseudo-terminal serves the tests and hand runs.
add_library(jub_panel STATIC
  src/ControlPanelComponent.cpp
  src/PanelDriver.cpp
  src/PanelProtocol.cpp
  src/PanelSetupPage.cpp)
target_link_libraries(jub_panel PUBLIC jub_core framework::core)
set_target_properties(jub_panel PROPERTIES POSITION_INDEPENDENT_CODE ON)

find_package(Threads REQUIRED)
add_library(Jub SHARED src/ComponentExport.cpp)
target_link_libraries(Jub PRIVATE jub_panel Threads::Threads)
target_link_options(Jub PRIVATE -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/src/Jub.map)
set_target_properties(Jub PROPERTIES LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/Jub.map)

add_library(jub_simpanel STATIC simpanel/SimulatedPanel.cpp)
target_include_directories(jub_simpanel PUBLIC simpanel)
target_link_libraries(jub_simpanel PUBLIC Threads::Threads)

add_executable(jubpanel simpanel/jubpanel.cpp)
target_link_libraries(jubpanel PRIVATE jub_simpanel)

if(NOT VELTRACO_FUZZ)
  include(tests/Component.cmake)
endif()
