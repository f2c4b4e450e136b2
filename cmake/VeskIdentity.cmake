# VESK's identity has one home, settings/Identity.h; the build takes its values from there.
#   vesk_identity(<field> <variable>)  sets <variable> to the quoted value of <field>.
set(VESK_IDENTITY_HEADER "${CMAKE_CURRENT_LIST_DIR}/../settings/Identity.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VESK_IDENTITY_HEADER}")

function(vesk_identity field variable)
    file(STRINGS "${VESK_IDENTITY_HEADER}" lines REGEX " ${field} = \"[^\"]*\"")
    list(LENGTH lines count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "settings/Identity.h: expected one line `${field} = \"...\"`, found ${count}")
    endif()
    string(REGEX MATCH " ${field} = \"([^\"]*)\"" matched "${lines}")
    set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
