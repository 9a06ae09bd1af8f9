lumara_add_benchmark(verse_locations_bench ${CMAKE_CURRENT_LIST_DIR}/verse_locations_bench.cpp)
target_link_libraries(verse_locations_bench PRIVATE lumara-recitation)

# Fuzzing the verse-location parser with random and mutated files (--seed=N to choose them):
# it checks what the parser accepts and reports its throughput.
lumara_add_benchmark(verse_locations_fuzz_bench ${CMAKE_CURRENT_LIST_DIR}/verse_locations_fuzz_bench.cpp)
target_link_libraries(verse_locations_fuzz_bench PRIVATE lumara-pages)
