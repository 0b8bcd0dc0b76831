# Rostrel: listing and repainting record sets through the dialog and the stand-in server: six
# records with two 1 MB texts each, and 100,000 ordinary records.
find_package(SQLite3 REQUIRED)
add_executable(rostrel_bench ${CMAKE_CURRENT_LIST_DIR}/rostrel_list.cpp)
target_link_libraries(rostrel_bench PRIVATE rostrel::client benchmark::benchmark platform::system SQLite::SQLite3)
add_dependencies(rostrel_bench Tarrowdel)
