# Checks the link graph of a build against the layers its targets were given where they were made
# (the property VESK_LAYER, cmake/VeskTargets.cmake), as the configure step wrote them down:
#   cmake --graphviz=BUILD/layers.dot BUILD
#   cmake -DGRAPH=BUILD/layers.dot -DLAYERS=BUILD/layers.txt -P tools/CheckLayers.cmake
# Fails on a target of ours without a layer, and on a target that reaches, directly or through
# others, a target of a layer above its own.

cmake_minimum_required(VERSION 3.22)

set(layer_names "")
set(ours "")
file(STRINGS "${LAYERS}" entries)
foreach(entry IN LISTS entries)
    if(entry MATCHES "^layers (.+)$")
        set(layer_names "${CMAKE_MATCH_1}")
    elseif(entry MATCHES "^target ([^ ]+) ([^ ]+)$")
        list(APPEND ours "${CMAKE_MATCH_1}")
        set(layer_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
endforeach()

set(errors 0)
foreach(target IN LISTS ours)
    if(layer_of_${target} STREQUAL "-")
        message(SEND_ERROR "${target} has no layer: give it one where it is made (LAYER of vesk_add_library, "
                           "vesk_add_tool or vesk_add_test, or vesk_set_layer beside its add_*)")
        math(EXPR errors "${errors} + 1")
    endif()
endforeach()

# The layer of a graph node, as its index (-1 for a target that is not ours, or has none).
function(layer_of label out)
    set(result -1)
    if(DEFINED layer_of_${label})
        list(FIND layer_names "${layer_of_${label}}" result)
    endif()
    set(${out} ${result} PARENT_SCOPE)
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

foreach(node IN LISTS nodes)
    layer_of("${label_${node}}" own)
    if(own EQUAL -1)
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
        if(reached GREATER own)
            list(GET layer_names ${own} own_name)
            list(GET layer_names ${reached} reached_name)
            message(SEND_ERROR "${label_${node}} (${own_name}) reaches ${label_${next}} (${reached_name})")
            math(EXPR errors "${errors} + 1")
        endif()
    endwhile()
endforeach()

if(errors EQUAL 0)
    list(LENGTH ours count)
    message(STATUS "check-layers: each of the ${count} targets has a layer, and none reaches a layer above its own")
endif()
