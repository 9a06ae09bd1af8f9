# Large screens and deep zoom: idle CPU on zoomed pages, resize and zoom steps of a 3840 x 2160
# spread, memory over 100 zoomed turns, load and render of single pages. Uses the typeset
# assets when present, like the pager benchmarks.
lumara_add_benchmark(large_screen_bench
  ${CMAKE_CURRENT_LIST_DIR}/large_screen_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pager_bench_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_pages.cpp)
target_link_libraries(large_screen_bench PRIVATE lumara-pages Qt6::Test)
target_compile_definitions(large_screen_bench PRIVATE LUMARA_BUILD_ASSETS="${LUMARA_ASSETS_DIR}")
