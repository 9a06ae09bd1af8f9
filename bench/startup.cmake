# Start-up: from starting the lumara program to its first page painted (target: 400 ms).
# Runs the built program on the offscreen platform with the typeset assets.
lumara_add_benchmark(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_compile_definitions(startup_bench PRIVATE
  LUMARA_PROGRAM="$<TARGET_FILE:lumara>"
  LUMARA_BENCH_ASSETS="${LUMARA_ASSETS_DIR}")
add_dependencies(startup_bench lumara)
