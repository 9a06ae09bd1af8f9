# Facing-page spreads in a 2560 x 1440 window: turns show prepared pages, frame time while
# dragging (also zoomed). Uses the typeset assets when present, like the pager benchmarks.
lumara_add_benchmark(spread_bench
  ${CMAKE_CURRENT_LIST_DIR}/spread_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pager_bench_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_pages.cpp)
target_link_libraries(spread_bench PRIVATE lumara-pages Qt6::Test)
target_compile_definitions(spread_bench PRIVATE LUMARA_BUILD_ASSETS="${LUMARA_ASSETS_DIR}")
