# Runs Steinberg's VST3 validator on the built bundle and keeps its report in LOG; fails unless the
# validator reports every test passed. Prints a line ctest reads as a skip when there is no validator.
#   cmake -DVALIDATOR=path -DBUNDLE=path -DLOG=file [-DEXTENDED=ON] [-DEMULATOR="wine-run|arg|..."]
#         [-DPARAMETERS=file] -P Validate.cmake
# EMULATOR runs a validator of another platform (Windows: Wine); its words are separated by |.
# PARAMETERS lists the parameters the validator must find, in order, one "ID title" a line.
file(REMOVE "${LOG}") # no report from an earlier run stands for this one
if(NOT EXISTS "${VALIDATOR}")
    message("vst3-validator skipped: no validator at ${VALIDATOR} (configure with -DVESK_VST3_VALIDATOR=PATH)")
    return()
endif()

string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
set(options)
if(EXTENDED)
    set(options -e)
endif()
execute_process(COMMAND ${EMULATOR} "${VALIDATOR}" ${options} "${BUNDLE}"
                OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE rc)
file(WRITE "${LOG}" "${report}")

string(REGEX MATCH "Result: [0-9]+ tests passed, [0-9]+ tests failed" result "${report}")
message("${result} (${LOG})")
if(NOT rc EQUAL 0 OR NOT result MATCHES ", 0 tests failed$")
    message(FATAL_ERROR "the validator found problems (exit code ${rc}):\n${report}")
endif()

# The parameters as the validator scanned them: the IDs hosts keep in their projects.
if(PARAMETERS)
    string(REPLACE "\r" "" report "${report}")
    string(REGEX MATCHALL "Parameter [0-9]+ \\(id=[0-9]+\\): \\[title=\"[^\"]*\"\\]" scanned "${report}")
    set(found)
    foreach(line IN LISTS scanned)
        string(REGEX REPLACE "^Parameter [0-9]+ \\(id=([0-9]+)\\): \\[title=\"([^\"]*)\"\\]$" "\\1 \\2" line "${line}")
        list(APPEND found "${line}")
    endforeach()
    file(STRINGS "${PARAMETERS}" expected REGEX "^[0-9]")
    if(NOT found STREQUAL expected)
        string(REPLACE ";" "\n  " found "${found}")
        string(REPLACE ";" "\n  " expected "${expected}")
        message(FATAL_ERROR "the validator found the parameters\n  ${found}\nand not\n  ${expected}")
    endif()
    list(LENGTH found count)
    message("${count} parameters with the IDs of ${PARAMETERS}")
endif()
