# Recitation downloads: throughput with four connections from the local HTTPS test server
# against what the server delivers to a client that only reads (target: at least 80 %).
lumara_add_benchmark(download_bench ${CMAKE_CURRENT_LIST_DIR}/download_bench.cpp)
target_link_libraries(download_bench PRIVATE lumara-audio lumara-test-server lumara-test-tones Qt6::Network)
