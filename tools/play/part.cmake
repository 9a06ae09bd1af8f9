# lumara-tool's "play" command: plays addresses through the audio engine, printing its reports.
target_sources(lumara-tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/play_command.cpp)
