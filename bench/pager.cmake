# The pager: page turns show prepared pages, frame time while dragging, memory after paging.
# Uses the typeset assets (LUMARA_ASSETS, or the assets folder of this build) when present.
lumara_add_benchmark(pager_bench
  ${CMAKE_CURRENT_LIST_DIR}/pager_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pager_bench_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_pages.cpp)
target_link_libraries(pager_bench PRIVATE lumara-pages Qt6::Test)
target_compile_definitions(pager_bench PRIVATE LUMARA_BUILD_ASSETS="${LUMARA_ASSETS_DIR}")
