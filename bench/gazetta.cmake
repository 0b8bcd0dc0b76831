# Chart catalogue library: load/save of a 20,000-chart catalogue against rapidxml alone, lookup
# by position, conversions, and the catalogue's memory.
add_executable(gazetta_bench
  ${CMAKE_CURRENT_LIST_DIR}/gazetta_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gazetta_conversions.cpp)
target_link_libraries(gazetta_bench PRIVATE gazetta::api benchmark::benchmark benchmark::benchmark_main platform::system)
add_dependencies(gazetta_bench Gazetta)
