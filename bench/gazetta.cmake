# Chart catalogue library: load/save of a 20,000-chart catalogue against rapidxml alone, lookup
# by position, conversions, and the catalogue's memory.
add_executable(gazetta_bench
  ${CMAKE_CURRENT_LIST_DIR}/gazetta_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gazetta_conversions.cpp)
target_link_libraries(gazetta_bench PRIVATE gazetta::api benchmark::benchmark benchmark::benchmark_main platform::system)
add_dependencies(gazetta_bench Gazetta)

# Resident size before, at the peak of and after a load, and the cold load time against rapidxml
# cold, each in a fresh process (the benchmark runs itself again per measurement).
add_executable(gazetta_memory_bench ${CMAKE_CURRENT_LIST_DIR}/gazetta_memory.cpp)
target_include_directories(gazetta_memory_bench SYSTEM PRIVATE ${RAPIDXML_INCLUDE_DIR})
target_link_libraries(gazetta_memory_bench PRIVATE gazetta::api benchmark::benchmark platform::system)
add_dependencies(gazetta_memory_bench Gazetta)
