# lumara-tool's "download" command: keeps a reciter's chapters for listening offline.
target_sources(lumara-tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/download_command.cpp)
