# The audio engine: silence added between two consecutive items (target: at most 10 ms), the
# pause after an item (within 20 ms), the time from play to the first audio frame of a
# preloaded item (at most 50 ms), each item's report against its start as heard (within 40 ms)
# and a change of speed as heard (within 100 ms, no gap over 10 ms). Tone files are made with
# lame and served by the local HTTPS test server; what is heard is recorded from a private
# PulseAudio server (pulseaudio, pulseaudio-utils).
lumara_add_benchmark(audio_bench
  ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_pcm_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heard_output.cpp)
target_link_libraries(audio_bench PRIVATE lumara-audio lumara-test-server lumara-test-tones Qt6::Test)
