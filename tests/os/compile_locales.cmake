# Compiles the locales that the regional formats test uses into LOCALE_DIR
# (used through LOCPATH), so that the test does not depend on the locales that
# happen to be installed. Without localedef or the locale sources the test
# skips the missing locales.
#   cmake -DLOCALE_DIR=<dir> -P compile_locales.cmake

if(NOT LOCALE_DIR)
  message(FATAL_ERROR "LOCALE_DIR is not set")
endif()
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
  message(STATUS "localedef not found: no locales compiled")
  return()
endif()
file(MAKE_DIRECTORY "${LOCALE_DIR}")

foreach(wanted IN ITEMS "en_US;UTF-8" "es_CO;UTF-8" "ko_KR;UTF-8" "ko_KR;EUC-KR")
  list(GET wanted 0 source)
  list(GET wanted 1 charmap)
  set(target "${LOCALE_DIR}/${source}.${charmap}")
  if(EXISTS "${target}/LC_TIME")
    continue()
  endif()
  # localedef exits with 1 for mere warnings; the check below is what counts.
  execute_process(COMMAND "${LOCALEDEF}" -i ${source} -f ${charmap} "${target}"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS "${target}/LC_TIME")
    message(STATUS "locale ${source}.${charmap} not compiled (localedef: ${result})")
  endif()
endforeach()
