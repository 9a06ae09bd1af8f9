# The pager: page changes, rendering and highlight on tiny generated page images.
lumara_add_test(pager_tests
  SOURCES page_image_test.cpp page_drawing_test.cpp page_frame_test.cpp pager_fixture.cpp pager_paging_test.cpp pager_rendering_test.cpp pager_highlight_test.cpp
          pager_signals_test.cpp pager_spread_test.cpp pager_turns_test.cpp pager_tiles_test.cpp
  LIBS lumara-pages
  TIMEOUT 180 SERIAL)

# The masks of hide and test over the typeset pages of the build's assets.
lumara_add_test(word_mask_tests
  SOURCES word_mask_test.cpp
  LIBS lumara-pages lumara-search
  TIMEOUT 180)
add_dependencies(word_mask_tests lumara-assets)
