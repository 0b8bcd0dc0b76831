# GeoTIFF conversions: through CGeoTiffImage (kept PROJ transformation, mutex included), a bare
# proj_trans on a kept transformation, and libgeotiff's per-call GTIFProj4 functions.
if(TARGET gazetta::geotiff_fixtures)
  add_executable(geotiff_bench ${CMAKE_CURRENT_LIST_DIR}/geotiff_conversion.cpp)
  target_link_libraries(geotiff_bench PRIVATE
    gazetta::geotiff gazetta::geotiff_fixtures gazetta::geotiff_deps platform::testing benchmark::benchmark)
endif()
