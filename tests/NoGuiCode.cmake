# Fails when one of BINARIES (a ;-list) carries code of the framework's GUI classes: the engine
# and settings layers, and what is built on them alone, must not.
#   cmake -DNM=nm -DBINARIES="a;b" -P NoGuiCode.cmake
set(gui_classes "juce::(Component|ComponentPeer|Desktop|LookAndFeel|TopLevelWindow|MouseInputSource)(::| |$)")
foreach(binary IN LISTS BINARIES)
    execute_process(COMMAND "${NM}" -C "${binary}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cannot list the symbols of ${binary}")
    endif()
    string(REGEX MATCHALL "[^\n]*(vtable for |typeinfo for | )${gui_classes}[^\n]*" found "${symbols}")
    if(found)
        list(LENGTH found count)
        list(GET found 0 first)
        message(SEND_ERROR "${binary} carries ${count} symbols of GUI classes, for example:\n  ${first}")
    else()
        message(STATUS "no GUI class in ${binary}")
    endif()
endforeach()
