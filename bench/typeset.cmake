# Typesetter: all five readings' pages, and loading plus rendering one page with QtSvg.
lumara_add_benchmark(typeset_bench ${CMAKE_CURRENT_LIST_DIR}/typeset_pages.cpp)
target_link_libraries(typeset_bench PRIVATE lumara-typeset lumara-pages Qt6::Svg)
target_compile_definitions(typeset_bench PRIVATE LUMARA_MUSHAF_SOURCE_DIR="${LUMARA_MUSHAF_SOURCE}")
