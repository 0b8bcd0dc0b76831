# Sortie editor: listing the lessons of a base as the lesson list does (FindFirst, then FindNext
# to the end) over generated sortie databases of 5,000 to 100,000 lessons.
add_executable(kettleby_bench ${CMAKE_CURRENT_LIST_DIR}/kettleby_lessons.cpp)
target_link_libraries(kettleby_bench PRIVATE benchmark::benchmark benchmark::benchmark_main kettleby::db kettleby::schema
                                             platform::system)
