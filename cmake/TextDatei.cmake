# cmake -DPROGRAMM=... -DARG=... -DZIEL=... [-DGZIP=ON] -P TextDatei.cmake
# Writes what the program prints for ARG into ZIEL, gzip'd without a time
# stamp when GZIP is set; a program that fails leaves no file behind.
execute_process(COMMAND "${PROGRAMM}" "${ARG}" OUTPUT_FILE "${ZIEL}.tmp" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${ZIEL}.tmp")
  message(FATAL_ERROR "${PROGRAMM} ${ARG} ended with ${rc}")
endif()
if(GZIP)
  execute_process(COMMAND gzip -9n -c "${ZIEL}.tmp" OUTPUT_FILE "${ZIEL}" RESULT_VARIABLE rc)
  file(REMOVE "${ZIEL}.tmp")
  if(NOT rc EQUAL 0)
    file(REMOVE "${ZIEL}")
    message(FATAL_ERROR "gzip ended with ${rc}")
  endif()
else()
  file(RENAME "${ZIEL}.tmp" "${ZIEL}")
endif()
