# Checks the link graph of a build for arrows between the layers that go the wrong way:
#   cmake --graphviz=BUILD/layers.dot BUILD && cmake -DGRAPH=BUILD/layers.dot -P tools/CheckLayers.cmake
# Every target of ours has a layer; whatever a target reaches, directly or through others, must
# be in its own layer or below. The framework's libraries sit with the layer that may use them.

cmake_minimum_required(VERSION 3.22)

set(layer_names framework-core settings engine gui deliverables)

# Target name (regex) -> layer, first match wins.
set(rules
    "^vesk_juce_gui$|^vesk_juce_devices$|^vesk_images$:gui"
    "^vesk_app_icon$|^vesk-icon$|^manual-tests$:gui"
    "^vesk_juce_(base|graphics)$|^vesk_framework_config$|^vesk_tool_headers$|^vesk_test_base$|^vesk_clap_host$|^vesk_vst3_direct$|^vesk-vst3-view-host$|^vesk_test_screen$:framework-core"
    "^vesk_juce_audio$:engine"
    "^vesk_settings$|^settings-tests$|^vesk_settings_reader_check$|^vesk-fuzz-settings$:settings"
    "^vesk_engine$|^vesk_engine_avx2$|^vesk_tool_common$|^vesk_test_engine$|^engine-tests$|^audio-thread-tests$|^render-tests$|^vesk-render$|^vesk-example$|^vesk-lv2-bundle$|^vesk-clap-host$|^vesk-bench-process$|^vesk-bench-peers$|^vesk_state_reader_check$|^vesk_audio_input_reader_check$|^fuzz-corpus-tests$|^vesk-fuzz-state$|^vesk-fuzz-audio-input$:engine"
    "^vesk_gui$|^vesk_test_gui$|^look-tests$|^editor-tests$|^panel-tests$|^controls-tests$|^picture-tool-tests$|^vesk-snapshot$|^vesk-look-sheet$|^vesk-bench-paint$:gui"
    "^VESK(_.*)?$|^vesk_lv2_layer$|^vesk_clap_layer$:deliverables")

function(layer_of name out)
    set(result "")
    foreach(rule IN LISTS rules)
        string(REGEX MATCH "^(.*):([a-z-]+)$" _ "${rule}")
        set(pattern "${CMAKE_MATCH_1}")
        set(layer "${CMAKE_MATCH_2}")
        if(name MATCHES "${pattern}")
            list(FIND layer_names "${layer}" result)
            break()
        endif()
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(STRINGS "${GRAPH}" lines)
set(nodes "")
foreach(line IN LISTS lines)
    if(line MATCHES "^ *\"(node[0-9]+)\" \\[ label = \"([^\"\\\\]+)")
        set(label_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        list(APPEND nodes ${CMAKE_MATCH_1})
    elseif(line MATCHES "^ *\"(node[0-9]+)\" -> \"(node[0-9]+)\"")
        list(APPEND edges_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
endforeach()

set(errors 0)
foreach(node IN LISTS nodes)
    layer_of("${label_${node}}" own)
    if(own STREQUAL "" OR own EQUAL -1)
        continue()
    endif()
    # Everything this target reaches.
    set(todo ${edges_${node}})
    set(seen "")
    while(todo)
        list(POP_FRONT todo next)
        if(next IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${next})
        list(APPEND todo ${edges_${next}})
        layer_of("${label_${next}}" reached)
        if(NOT reached STREQUAL "" AND reached GREATER own)
            list(GET layer_names ${own} own_name)
            list(GET layer_names ${reached} reached_name)
            message(SEND_ERROR "${label_${node}} (${own_name}) reaches ${label_${next}} (${reached_name})")
            math(EXPR errors "${errors} + 1")
        endif()
    endwhile()
endforeach()

if(errors EQUAL 0)
    list(LENGTH nodes count)
    message(STATUS "check-layers: no target reaches a layer above its own (${count} nodes)")
endif()
