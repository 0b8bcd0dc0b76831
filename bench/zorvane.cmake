# Chart editor: the audit of one chart and of the whole 20,000-chart catalogue with every chart
# file present, with the longest single step (one posted message's work) as a counter; the
# project's content that tells whether the project changed.
add_executable(zorvane_bench ${CMAKE_CURRENT_LIST_DIR}/zorvane_audit.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/zorvane_project_content.cpp)
target_link_libraries(zorvane_bench PRIVATE zorvane::audit zorvane::editing gazetta::api benchmark::benchmark
                                            benchmark::benchmark_main platform::system)
add_dependencies(zorvane_bench Gazetta)
