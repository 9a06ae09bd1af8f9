# The verse store with many verses kept: storing one verse, and opening the store, with an empty
# folder and with 20,000 verses in it (targets: a store at most 1 ms, opening next to nothing).
lumara_add_benchmark(verse_store_bench ${CMAKE_CURRENT_LIST_DIR}/verse_store_bench.cpp)
target_link_libraries(verse_store_bench PRIVATE lumara-audio)
