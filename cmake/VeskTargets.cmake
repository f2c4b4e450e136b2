# Helpers shared by the folders.
#
# Everything of ours is compiled once into the plug-in's shared-code target (VESK), together with
# the JUCE modules. Tools, tests and benchmarks link that target instead of compiling JUCE again.

set(VESK_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wsign-compare -Wsign-conversion -Wfloat-conversion
    -Wunreachable-code -Wcast-align -Wswitch-enum -Wredundant-decls -Wnon-virtual-dtor
    -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant
    -Wno-implicit-fallthrough -Wno-maybe-uninitialized -Wno-ignored-qualifiers)

# How every build of the JUCE modules here is configured: no web, no compressed audio formats
# (Debian's JUCE links neither FLAC nor Vorbis), no splash screen, no usage reports.
set(VESK_JUCE_CONFIG
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    $<$<BOOL:${VESK_LOG_ASSERTIONS}>:JUCE_LOG_ASSERTIONS=1>)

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
