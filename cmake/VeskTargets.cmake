# How our own targets are made: warnings on, the one framework configuration, and the project
# root as the include root ("engine/DelayProcessor.h").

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

# vesk_add_library(NAME SOURCES...): one layer, or a helper library beside one.
function(vesk_add_library name)
    add_library(${name} STATIC ${ARGN})
    vesk_configure_target(${name})
endfunction()

# vesk_add_tool(NAME SOURCES...): a console program, built into bin/.
function(vesk_add_tool name)
    add_executable(${name} ${ARGN})
    vesk_configure_target(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()
