# Leafcast: drawing a screen-sized region of a chart page through the plug-in, next to poppler
# drawing the same region straight into a cairo surface.
pkg_check_modules(LEAFCAST_BENCH_POPPLER REQUIRED IMPORTED_TARGET poppler-glib cairo)
add_executable(leafcast_bench ${CMAKE_CURRENT_LIST_DIR}/leafcast_draw.cpp)
target_link_libraries(leafcast_bench PRIVATE benchmark::benchmark plugins::api platform::system
  platform::pdf_fixtures PkgConfig::LEAFCAST_BENCH_POPPLER)
add_dependencies(leafcast_bench Leafcast platform_pdf)
