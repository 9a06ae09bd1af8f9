# The mushaf typesetter: lumara-tool's "typeset" and "check" commands, and the build step
# that typesets the page images and verse-location files into ${LUMARA_ASSETS_DIR}.
set(typeset_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(lumara-typeset STATIC
  ${typeset_dir}/csv_reader.cpp
  ${typeset_dir}/reading_source.cpp
  ${typeset_dir}/glyph_shaper.cpp
  ${typeset_dir}/font_em.cpp
  ${typeset_dir}/printed_lines.cpp
  ${typeset_dir}/page_words.cpp
  ${typeset_dir}/line_breaker.cpp
  ${typeset_dir}/kashida_points.cpp
  ${typeset_dir}/line_justifier.cpp
  ${typeset_dir}/page_layout.cpp
  ${typeset_dir}/chapter_title.cpp
  ${typeset_dir}/page_composer.cpp
  ${typeset_dir}/page_furniture.cpp
  ${typeset_dir}/glyph_outlines.cpp
  ${typeset_dir}/outline_simplifier.cpp
  ${typeset_dir}/outline_strips.cpp
  ${typeset_dir}/number_format.cpp
  ${typeset_dir}/ornament_art.cpp
  ${typeset_dir}/svg_page_writer.cpp
  ${typeset_dir}/gzip_compression.cpp
  ${typeset_dir}/page_range.cpp
  ${typeset_dir}/verse_location_writer.cpp
  ${typeset_dir}/search_index_writer.cpp
  ${typeset_dir}/division_builder.cpp
  ${typeset_dir}/asset_typesetter.cpp
  ${typeset_dir}/svg_page_reader.cpp
  ${typeset_dir}/typography_words.cpp
  ${typeset_dir}/typography_report.cpp
  ${typeset_dir}/asset_checker.cpp
)
target_include_directories(lumara-typeset PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lumara-typeset PUBLIC
  Qt6::Core Qt6::Gui Qt6::Svg Qt6::Concurrent PkgConfig::HARFBUZZ ZLIB::ZLIB lumara-state lumara-pages lumara-search)

target_sources(lumara-tool PRIVATE
  ${typeset_dir}/typeset_command.cpp
  ${typeset_dir}/check_command.cpp
  ${typeset_dir}/lines_command.cpp
)
target_link_libraries(lumara-tool PRIVATE lumara-typeset)

include(${typeset_dir}/assets.cmake)
