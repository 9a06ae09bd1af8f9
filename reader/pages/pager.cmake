# The pager and its pages: page images rendered off the UI thread, the highlight layer, the
# layer that covers hidden words and the press gestures. Part of lumara-pages.
target_sources(lumara-pages PRIVATE
  highlight_overlay.cpp
  highlight_painter.cpp
  image_buffers.cpp
  page_drawing.cpp
  page_frame.cpp
  page_image.cpp
  page_image_key.cpp
  page_image_source.cpp
  page_image_renderer.cpp
  page_arrangement.cpp
  page_item.cpp
  press_tracker.cpp
  quran_page_view.cpp
  tile_buffers.cpp
  verse_follower.cpp
  word_mask_layer.cpp
  word_masks.cpp
)
target_link_libraries(lumara-pages PUBLIC Qt6::Widgets Qt6::Svg Qt6::Concurrent)
