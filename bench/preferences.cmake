# Saving the page: how long one page turn's save holds the calling (UI) thread, and how long
# until it is on disk, over preferences files of several sizes; also how long the opening takes.
lumara_add_benchmark(preferences_bench ${CMAKE_CURRENT_LIST_DIR}/preferences_bench.cpp)
target_link_libraries(preferences_bench PRIVATE lumara-platform lumara-test-support)
