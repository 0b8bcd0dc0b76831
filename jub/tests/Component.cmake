# Tests of the panel driver and the component (included from jub/Component.cmake).
set(JUB_FIXTURE tests/PanelFixture.cpp)

veltraco_add_test(jub_driver_tests
  SOURCES tests/PanelDriverTest.cpp ${JUB_FIXTURE}
  LIBS jub_panel jub_simpanel framework::host)

veltraco_add_test(jub_component_tests
  SOURCES tests/ControlPanelComponentTest.cpp ${JUB_FIXTURE}
  LIBS jub_simpanel framework::host)

veltraco_add_test(jub_component_race_tests
  SOURCES tests/ControlPanelRaceTest.cpp ${JUB_FIXTURE}
  LIBS jub_simpanel framework::host
  LABELS tsan)

foreach(test jub_driver_tests jub_component_tests jub_component_race_tests)
  if(TARGET ${test})
    target_include_directories(${test} PRIVATE tests)
  endif()
endforeach()
# The end-to-end tests load the component library at run time.
foreach(test jub_component_tests jub_component_race_tests)
  if(TARGET ${test})
    add_dependencies(${test} Jub)
  endif()
endforeach()
