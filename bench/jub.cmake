# Jub: what a page of 16 live values refreshed at 10 Hz costs the process, and how long a stop
# takes, with the panel reading and with a panel that has stopped reading.
add_executable(jub_bench ${CMAKE_CURRENT_LIST_DIR}/jub_panel.cpp)
target_link_libraries(jub_bench PRIVATE benchmark::benchmark standins::simpanel framework::host platform::system)
add_dependencies(jub_bench Jub)
