# Search: the whole reading searched as each of 20 typical queries is typed, letter by letter
# (target: 10 ms a keystroke), and the lazy load of a reading's index on the first search.
lumara_add_benchmark(search_bench ${CMAKE_CURRENT_LIST_DIR}/search_bench.cpp)
target_link_libraries(search_bench PRIVATE lumara-search)
target_compile_definitions(search_bench PRIVATE LUMARA_BENCH_ASSETS="${LUMARA_ASSETS_DIR}")
