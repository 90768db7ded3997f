# The program and its plug-in load libraries only from absolute folders or from folders named
# relative to themselves ($ORIGIN): the loader reads an empty or relative run-path entry from
# the current folder. Checked in the build tree and once installed, where the plug-in also lies
# in its one place relative to the program.
#   -DREADELF= -DCMAKE_BIN= -DBUILD_DIR= -DPROGRAM= -DPLUGIN= -DWORK= -P CheckRunPath.cmake

function(check_run_path file)
    execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "readelf failed on ${file}")
    endif()
    string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" lines "${dynamic}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" path "${line}")
        # An empty entry: an empty path, a colon at either end, or two in a row.
        if(path STREQUAL "" OR path MATCHES "^:|:$|::")
            message(FATAL_ERROR "${file}: an empty run-path entry in [${path}]")
        endif()
        string(REPLACE ":" ";" entries "${path}")
        foreach(entry IN LISTS entries)
            if(NOT entry MATCHES "^(/|\\$ORIGIN(/|$))")
                message(FATAL_ERROR "${file}: the run-path entry \"${entry}\" in [${path}]")
            endif()
        endforeach()
    endforeach()
    message(STATUS "${file}: ${lines}")
endfunction()

get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(program_name ${PROGRAM} NAME)
get_filename_component(plugin_name ${PLUGIN} NAME)
if(NOT EXISTS ${program_dir}/../lib/kestrane/plugins/${plugin_name})
    message(FATAL_ERROR "the plug-in is not in ${program_dir}/../lib/kestrane/plugins")
endif()
check_run_path(${PROGRAM})
check_run_path(${PLUGIN})

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_BIN} --install ${BUILD_DIR} --prefix ${WORK}
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed:\n${log}")
endif()
if(NOT EXISTS ${WORK}/lib/kestrane/plugins/${plugin_name})
    message(FATAL_ERROR "the installed plug-in is not in ${WORK}/lib/kestrane/plugins")
endif()
check_run_path(${WORK}/bin/${program_name})
check_run_path(${WORK}/lib/kestrane/plugins/${plugin_name})
file(REMOVE_RECURSE ${WORK})
