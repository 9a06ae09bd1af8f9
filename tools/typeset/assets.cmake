# Typesets the assets into ${LUMARA_ASSETS_DIR} whenever they are missing or older than the
# mushaf source or the tool. A missing source stops the build with a message saying what is
# missing and how to get it.
set(lumara_readings hafs warsh qalon shubah douri)
set(lumara_mushaf_inputs)
set(lumara_mushaf_missing)
if(NOT IS_DIRECTORY "${LUMARA_MUSHAF_SOURCE}")
  list(APPEND lumara_mushaf_missing "${LUMARA_MUSHAF_SOURCE}")
else()
  foreach(reading IN LISTS lumara_readings)
    foreach(ext csv ttf)
      set(input "${LUMARA_MUSHAF_SOURCE}/${reading}.${ext}")
      list(APPEND lumara_mushaf_inputs "${input}")
      if(NOT EXISTS "${input}")
        list(APPEND lumara_mushaf_missing "${input}")
      endif()
    endforeach()
  endforeach()
endif()

if(lumara_mushaf_missing)
  list(JOIN lumara_mushaf_missing ", " missing_text)
  list(JOIN lumara_readings ", " readings_text)
  message(WARNING "Mushaf source missing: ${missing_text}; building the assets will fail.")
  add_custom_target(lumara-assets ALL
    COMMAND ${CMAKE_COMMAND} -E echo
      "error: missing ${missing_text}. Set LUMARA_MUSHAF_SOURCE to the folder holding the King Fahd Complex's published Unicode mushaf text and fonts (one CSV and one TTF per reading: ${readings_text}) and run cmake again."
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
else()
  # The stamp dates the last run; the first and last page of every folder and the frame stand
  # for the outputs, so that deleting the assets typesets them again.
  set(stamp "${CMAKE_BINARY_DIR}/typeset-assets.stamp")
  set(sample_outputs "${LUMARA_ASSETS_DIR}/db/1" "${LUMARA_ASSETS_DIR}/db/604" "${LUMARA_ASSETS_DIR}/frame.svg")
  foreach(reading IN LISTS lumara_readings)
    list(APPEND sample_outputs "${LUMARA_ASSETS_DIR}/${reading}/1.svg" "${LUMARA_ASSETS_DIR}/${reading}/604.svg"
                               "${LUMARA_ASSETS_DIR}/search/${reading}.tsv"
                               "${LUMARA_ASSETS_DIR}/divisions/${reading}.tsv")
  endforeach()
  add_custom_command(
    OUTPUT "${stamp}" ${sample_outputs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:lumara-tool> typeset --source "${LUMARA_MUSHAF_SOURCE}"
            --out "${LUMARA_ASSETS_DIR}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${lumara_mushaf_inputs} lumara-tool
    COMMENT "Typesetting the mushaf pages into ${LUMARA_ASSETS_DIR}"
    VERBATIM)
  add_custom_target(lumara-assets ALL DEPENDS "${stamp}")
endif()
