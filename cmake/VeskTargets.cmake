# Helpers shared by the folders.
#
# Everything of ours is compiled once into the plug-in's shared-code target (VESK), together with
# the JUCE modules. Tools, tests and benchmarks link that target instead of compiling JUCE again.

set(VESK_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wsign-compare -Wsign-conversion -Wfloat-conversion
    -Wunreachable-code -Wcast-align -Wswitch-enum -Wredundant-decls -Wnon-virtual-dtor
    -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant
    -Wno-implicit-fallthrough -Wno-maybe-uninitialized -Wno-ignored-qualifiers)

# Adds our own sources to the shared code, with warnings on (the JUCE module sources in the same
# target keep JUCE's own flags).
function(vesk_add_sources)
    foreach(src IN LISTS ARGN)
        get_filename_component(abs "${src}" ABSOLUTE)
        target_sources(VESK PRIVATE "${abs}")
        set_source_files_properties("${abs}" TARGET_DIRECTORY VESK PROPERTIES
            COMPILE_OPTIONS "${VESK_WARNING_FLAGS}")
    endforeach()
endfunction()

# Lets an executable use the shared code: same JUCE configuration, same include paths.
function(vesk_link_shared_code target)
    target_link_libraries(${target} PRIVATE VESK)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:VESK,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:VESK,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE ${VESK_WARNING_FLAGS})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# A console program on the shared code: vesk_add_tool(NAME SOURCES...).
function(vesk_add_tool name)
    add_executable(${name} ${ARGN})
    vesk_link_shared_code(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()
