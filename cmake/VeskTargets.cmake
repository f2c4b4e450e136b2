# How our own targets are made: warnings on, the one framework configuration, the project root
# as the include root ("engine/DelayProcessor.h"), and a layer.

# The warning flags are GCC's (Clang takes them too); another compiler (MSVC) keeps its defaults.
set(VESK_WARNING_FLAGS)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC)
    set(VESK_WARNING_FLAGS
        -Wall -Wextra -Wpedantic -Wshadow -Wsign-compare -Wsign-conversion -Wfloat-conversion
        -Wunreachable-code -Wcast-align -Wswitch-enum -Wredundant-decls -Wnon-virtual-dtor
        -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant
        -Wno-implicit-fallthrough -Wno-maybe-uninitialized -Wno-ignored-qualifiers)
endif()

# The settings every target of ours compiles with.
function(vesk_configure_target target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${VESK_WARNING_FLAGS}>)
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC vesk_framework_config)
endfunction()

# The layers, lowest first. Every target made in the project's folders holds its layer in the
# property VESK_LAYER, given where the target is made; whatever a target links, directly or through
# others, must be in its own layer or below (tools/CheckLayers.cmake). Custom targets link nothing
# and need none. The framework's libraries sit with the layer that may use them.
set(VESK_LAYERS framework-core settings engine gui deliverables)

# vesk_set_layer(LAYER target...): for a target made by other means than the functions below.
function(vesk_set_layer layer)
    if(NOT layer IN_LIST VESK_LAYERS)
        message(FATAL_ERROR "vesk_set_layer(${layer} ${ARGN}): the layers are ${VESK_LAYERS}")
    endif()
    set_target_properties(${ARGN} PROPERTIES VESK_LAYER ${layer})
endfunction()

# The functions that make targets take their layer as LAYER, and fail without one.
function(vesk_require_layer maker name layer)
    if(NOT layer)
        message(FATAL_ERROR "${maker}(${name}): no LAYER (one of ${VESK_LAYERS})")
    endif()
endfunction()

# vesk_add_library(NAME LAYER layer SOURCES...): one layer, or a helper library beside one.
function(vesk_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "")
    vesk_require_layer(vesk_add_library ${name} "${arg_LAYER}")
    add_library(${name} STATIC ${arg_UNPARSED_ARGUMENTS})
    vesk_configure_target(${name})
    vesk_set_layer(${arg_LAYER} ${name})
endfunction()

# vesk_add_tool(NAME LAYER layer SOURCES...): a console program, built into bin/.
function(vesk_add_tool name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "")
    vesk_require_layer(vesk_add_tool ${name} "${arg_LAYER}")
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    vesk_configure_target(${name})
    vesk_set_layer(${arg_LAYER} ${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()

# Writes every target of the project's folders with its layer ("-" for none) for the check,
# after the last target is made; the framework package's (VESK_FRAMEWORK_TARGETS) are left out.
function(vesk_write_layers file)
    set(lines "layers ${VESK_LAYERS}\n")
    set(dirs "${PROJECT_SOURCE_DIR}")
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
        foreach(subdir IN LISTS subdirs)
            # Trees added from elsewhere (the framework's, GoogleTest's) are not ours.
            string(FIND "${subdir}/" "${PROJECT_SOURCE_DIR}/" at)
            if(at EQUAL 0)
                list(APPEND dirs "${subdir}")
            endif()
        endforeach()
        get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            get_target_property(layer ${target} VESK_LAYER)
            if(type STREQUAL "UTILITY" OR target IN_LIST VESK_FRAMEWORK_TARGETS)
                continue()
            elseif(NOT layer)
                set(layer "-")
            endif()
            string(APPEND lines "target ${target} ${layer}\n")
        endforeach()
    endwhile()
    file(WRITE "${file}" "${lines}")
endfunction()
