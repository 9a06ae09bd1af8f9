# The audio engine: silence added between two consecutive items (target: at most 10 ms) and
# the time from play to the first audio frame of a preloaded item (target: at most 50 ms).
# Tone files are made with lame and served by the local HTTPS test server.
lumara_add_benchmark(audio_bench
  ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_pcm_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heard_output.cpp)
target_link_libraries(audio_bench PRIVATE lumara-audio lumara-test-server lumara-test-tones Qt6::Test)
