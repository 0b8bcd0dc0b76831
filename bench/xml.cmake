# XML layer: loading and saving a 20,000-chart catalogue against rapidxml's parse alone.
add_executable(xml_bench ${CMAKE_CURRENT_LIST_DIR}/xml/XMLBench.cpp)
target_link_libraries(xml_bench PRIVATE xml::xml benchmark::benchmark)
target_include_directories(xml_bench SYSTEM PRIVATE ${RAPIDXML_INCLUDE_DIR})
