# VESK.clap for Windows under Wine, loaded by the Windows build of the console CLAP host: it
# describes the plug-in as Linux does, and a render through it gives the renderer's file byte for
# byte (settings, a host tempo and a change inside a block among them).
#   cmake -DEMULATOR="wine-run|arg|..." -DHOST=exe -DRENDER=exe -DEXAMPLE=exe -DBUNDLE=path
#         -DWORK=folder -DCLAP_ID=id -DPATH_PREFIX=Z: -P ClapUnderWine.cmake
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run out)
    execute_process(COMMAND ${EMULATOR} ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${ARGN}\nfailed (exit code ${rc}):\n${output}\n${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

run(described "${HOST}" describe "${BUNDLE}")
string(JSON id GET "${described}" plugins 0 id)
string(JSON name GET "${described}" plugins 0 name)
string(JSON vendor GET "${described}" plugins 0 vendor)
string(JSON parameters LENGTH "${described}" plugins 0 parameters)
string(JSON channels GET "${described}" plugins 0 audio_outputs 0 channels)
string(JSON state GET "${described}" plugins 0 extensions clap.state)
string(JSON gui GET "${described}" plugins 0 gui_apis)
message("clap-under-wine: ${id} (${name} by ${vendor}), ${parameters} parameters, ${channels} output channels, "
        "state ${state}, editor ${gui}")
if(NOT id STREQUAL CLAP_ID OR NOT name STREQUAL "VESK" OR NOT vendor STREQUAL "Morv" OR parameters LESS 1
   OR NOT channels EQUAL 2 OR NOT state STREQUAL "ON" OR NOT gui MATCHES "win32")
    message(FATAL_ERROR "not the plug-in expected:\n${described}")
endif()

set(dir "${PATH_PREFIX}${WORK}")
run(ignored "${EXAMPLE}" "${dir}/in.wav")
set(settings --tail 1 --bpm 133 --set time=1/16D --set feedback=60 --set pingpong=1 --set drive=30
             --set-at 96256:mix=80)
run(ignored "${RENDER}" "${dir}/in.wav" "${dir}/render.wav" ${settings})
run(processed "${HOST}" process "${BUNDLE}" "${dir}/in.wav" "${dir}/clap.wav" ${settings}
    --save-state "${dir}/clap.state")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/render.wav" "${WORK}/clap.wav" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the render through the CLAP plug-in differs from the renderer's")
endif()
file(SIZE "${WORK}/clap.state" state_bytes)
message("clap-under-wine: the render equals the renderer's; the state saved is ${state_bytes} bytes")
