# The JUCE modules, compiled once for the whole build as a few static libraries, one per layer
# that needs them, so that what a target links is what it may use:
#
#   vesk_juce_base      juce_core, juce_events, juce_data_structures
#   vesk_juce_graphics  juce_graphics
#   vesk_juce_audio     juce_audio_basics, juce_audio_formats, juce_audio_processors, juce_dsp
#   vesk_juce_gui       juce_gui_basics, juce_gui_extra
#   vesk_juce_devices   juce_audio_devices, juce_audio_utils
#
# JUCE's audio processor classes are declared next to their editor, so juce_audio_processors
# refers to the GUI modules. Everything is compiled into sections of their own and the linker
# drops what nothing reaches: a program that links vesk_juce_audio without vesk_juce_gui (the
# engine's tests, the renderer) carries no GUI code. Where the linker cannot do that, the GUI
# modules are linked along (VESK_LINKER_DROPS_UNUSED_CODE): MinGW's linker resolves every
# reference before it drops sections, so there an unused GUI call still needs its definition.
#
# All of them, and every target of ours, share one configuration: vesk_framework_config.

# The framework's version as its own header states it (VESK_JUCE_VERSION, e.g. 8.0.12), whichever
# way it was found: tests whose expectations depend on the framework's behaviour read it.
file(STRINGS "${JUCE_MODULES_DIR}/juce_core/system/juce_StandardHeader.h" juce_version_lines
     REGEX "^#define JUCE_(MAJOR_VERSION|MINOR_VERSION|BUILDNUMBER) ")
set(VESK_JUCE_VERSION "")
foreach(part MAJOR_VERSION MINOR_VERSION BUILDNUMBER)
    string(REGEX MATCH "JUCE_${part} +([0-9]+)" unused "${juce_version_lines}")
    list(APPEND VESK_JUCE_VERSION "${CMAKE_MATCH_1}")
endforeach()
list(JOIN VESK_JUCE_VERSION "." VESK_JUCE_VERSION)
message(STATUS "VESK: building against JUCE ${VESK_JUCE_VERSION} (${JUCE_MODULES_DIR})")

# Sanitizer instrumentation (the fuzz build) refers to everything it instruments; MinGW's linker
# resolves every reference before it drops a section.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC AND NOT MINGW AND NOT VESK_FUZZ)
    set(VESK_LINKER_DROPS_UNUSED_CODE ON)
else()
    set(VESK_LINKER_DROPS_UNUSED_CODE OFF)
endif()

# The modules' own usage requirements (include folders, module flags, system libraries), without
# their sources: those are compiled once, in the libraries below.
set(vesk_juce_modules
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_formats juce_audio_processors_headless juce_audio_processors juce_dsp
    juce_audio_devices juce_audio_utils)

# How every build of the JUCE modules here is configured: no web, no compressed audio formats
# (Debian's JUCE links neither FLAC nor Vorbis; the Windows media codecs likewise stay out), no
# splash screen, no usage reports.
set(VESK_JUCE_CONFIG
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_REPORT_APP_USAGE=0
    $<$<BOOL:${VESK_LOG_ASSERTIONS}>:JUCE_LOG_ASSERTIONS=1>)
# JUCE 8 has no splash screen, and says so at compile time when told not to show it.
if(VESK_JUCE_VERSION VERSION_LESS 8)
    list(APPEND VESK_JUCE_CONFIG JUCE_DISPLAY_SPLASH_SCREEN=0)
endif()

add_library(vesk_framework_config INTERFACE)
vesk_set_layer(framework-core vesk_framework_config)
target_compile_definitions(vesk_framework_config INTERFACE
    ${VESK_JUCE_CONFIG}
    JUCE_VST3_CAN_REPLACE_VST2=0)
# The Linux audio device types; Windows has its own.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_compile_definitions(vesk_framework_config INTERFACE JUCE_ALSA=1 JUCE_JACK=1)
endif()
target_link_libraries(vesk_framework_config INTERFACE juce::juce_recommended_config_flags)

foreach(module IN LISTS vesk_juce_modules)
    if(NOT TARGET ${module})
        continue()
    endif()
    target_include_directories(vesk_framework_config INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(vesk_framework_config INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

if(VESK_LINKER_DROPS_UNUSED_CODE)
    target_compile_options(vesk_framework_config INTERFACE -ffunction-sections -fdata-sections)
    target_link_options(vesk_framework_config INTERFACE -Wl,--gc-sections)
endif()

# After the plug-in target exists: its identity and formats (JucePlugin_*) become part of the
# one configuration, as the framework's own wrappers see them.
function(vesk_take_plugin_configuration plugin_target)
    get_target_property(definitions ${plugin_target} COMPILE_DEFINITIONS)
    target_compile_definitions(vesk_framework_config INTERFACE ${definitions})
endfunction()

# A target made by the framework's own functions links modules itself, and with them come their
# sources: JUCE 8's juce_add_plugin has its shared-code target compile most of the framework a
# second time. In that target's folder they are headers only; the libraries below compile them.
function(vesk_compile_framework_once target)
    foreach(module IN LISTS vesk_juce_modules)
        if(TARGET ${module})
            get_target_property(sources ${module} INTERFACE_SOURCES)
            if(sources)
                set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
            endif()
        endif()
    endforeach()
endfunction()

# vesk_add_framework_library(NAME LAYER layer MODULES module... [DEPENDS library...])
function(vesk_add_framework_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "MODULES;DEPENDS")
    vesk_require_layer(vesk_add_framework_library ${name} "${arg_LAYER}")
    add_library(${name} STATIC)
    vesk_set_layer(${arg_LAYER} ${name})
    target_link_libraries(${name} PUBLIC vesk_framework_config ${arg_DEPENDS})
    foreach(module IN LISTS arg_MODULES)
        if(NOT TARGET ${module})
            continue()
        endif()
        get_target_property(sources ${module} INTERFACE_SOURCES)
        target_sources(${name} PRIVATE ${sources})
        # System libraries and header-only SDK targets; other modules are libraries of their own.
        get_target_property(links ${module} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^juce::" "" bare "${link}")
            if(link AND NOT bare IN_LIST vesk_juce_modules)
                target_link_libraries(${name} PUBLIC ${link})
            endif()
        endforeach()
    endforeach()
    # GCC 12 reports a false -Wstringop-overflow inside JUCE's filter design code.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow>)
endfunction()

vesk_add_framework_library(vesk_juce_base LAYER framework-core MODULES juce_core juce_events juce_data_structures)
vesk_add_framework_library(vesk_juce_graphics LAYER framework-core MODULES juce_graphics DEPENDS vesk_juce_base)
# Debian's JUCE decodes images with the system's libpng and libjpeg.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(vesk_juce_graphics PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
vesk_add_framework_library(vesk_juce_gui LAYER gui MODULES juce_gui_basics juce_gui_extra DEPENDS vesk_juce_graphics)

# Without the linker's help the GUI modules come along wherever the framework's core goes: the
# audio processors refer to them, and on Windows the core's message loop itself calls into
# juce_gui_extra (ActiveX). The static libraries then depend on each other in a circle, which CMake
# resolves by repeating them on the link line.
if(NOT VESK_LINKER_DROPS_UNUSED_CODE)
    target_link_libraries(vesk_juce_base PUBLIC vesk_juce_gui)
endif()

# The audio processor headers instantiate the graphics module's colour constants.
vesk_add_framework_library(vesk_juce_audio LAYER engine
    MODULES juce_audio_basics juce_audio_formats juce_audio_processors_headless juce_audio_processors juce_dsp
    DEPENDS vesk_juce_graphics)

vesk_add_framework_library(vesk_juce_devices LAYER gui MODULES juce_audio_devices juce_audio_utils
    DEPENDS vesk_juce_audio vesk_juce_gui)
