# Fails when a text of the interface has no finished translation in the translation file.
#   cmake -DLUPDATE=<lupdate> -DTS_FILE=<the .ts> -DSOURCE_LIST=<lupdate list file: the sources one
#         a line, the include root as -I<folder>> -DWORK_FILE=<scratch .ts> -P check_translations.cmake
# lupdate merges the texts of the sources into a copy of the file (the file itself is left as
# it is); a text new to it, or one left unfinished, is named with its context.
cmake_minimum_required(VERSION 3.25)

foreach(variable LUPDATE TS_FILE SOURCE_LIST WORK_FILE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_translations.cmake needs -D${variable}=...")
  endif()
endforeach()

get_filename_component(work_folder "${WORK_FILE}" DIRECTORY)
file(MAKE_DIRECTORY "${work_folder}")
file(COPY_FILE "${TS_FILE}" "${WORK_FILE}")
execute_process(
  COMMAND "${LUPDATE}" -silent -no-obsolete -locations none "@${SOURCE_LIST}" -ts "${WORK_FILE}"
  RESULT_VARIABLE lupdate_result
  OUTPUT_VARIABLE lupdate_output
  ERROR_VARIABLE lupdate_output)
if(NOT lupdate_result EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${lupdate_output}")
endif()

# Walk the messages one by one: <context><name>…</name> … <message>…</message> …</context>.
file(READ "${WORK_FILE}" ts)
set(untranslated "")
set(count 0)
while(TRUE)
  string(FIND "${ts}" "<message" message_start)
  if(message_start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${ts}" 0 ${message_start} before)
  string(REGEX MATCHALL "<name>[^<]*</name>" names "${before}")
  if(names)
    list(GET names -1 context)
    string(REGEX REPLACE "</?name>" "" context "${context}")
  endif()
  string(FIND "${ts}" "</message>" message_end)
  math(EXPR length "${message_end} - ${message_start}")
  string(SUBSTRING "${ts}" ${message_start} ${length} message)
  math(EXPR rest "${message_end} + 10")
  string(SUBSTRING "${ts}" ${rest} -1 ts)
  math(EXPR count "${count} + 1")
  string(REGEX MATCH "<source>[^<]*</source>" source "${message}")
  string(REGEX REPLACE "</?source>" "" source "${source}")
  if(message MATCHES "type=\"unfinished\"" OR message MATCHES "<translation></translation>"
     OR message MATCHES "<translation/>")
    string(APPEND untranslated "  ${context}: ${source}\n")
  endif()
endwhile()

if(untranslated)
  get_filename_component(ts_name "${TS_FILE}" NAME)
  message(FATAL_ERROR
    "These interface texts have no finished translation in ${ts_name}:\n${untranslated}"
    "Run `cmake --build <build folder> --target update_translations`, translate them in "
    "${TS_FILE} and remove type=\"unfinished\".")
endif()
message(STATUS "All ${count} interface texts are translated")
