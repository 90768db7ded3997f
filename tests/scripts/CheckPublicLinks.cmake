# Checks that every module links PUBLIC the modules its headers include, so that a user of the
# module gets them through the link it declares.
#
#   cmake -DSRC=<src folder> -DLINKS=<file> -P CheckPublicLinks.cmake
#
# LINKS holds one line per module: "<module> <target> <public links...>", space-separated.
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${LINKS}" lines)
set(modules "")
foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(POP_FRONT fields module target)
    list(APPEND modules ${module})
    set(target_${module} ${target})
    set(public_${module} ${fields})
endforeach()

set(errors 0)
foreach(module IN LISTS modules)
    file(GLOB headers "${SRC}/${module}/*.h")
    foreach(header IN LISTS headers)
        file(STRINGS "${header}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([a-z]+)/.*" "\\1" other "${include}")
            if(other STREQUAL module OR NOT DEFINED target_${other})
                continue()
            endif()
            if(NOT "${target_${other}}" IN_LIST public_${module})
                file(RELATIVE_PATH shown "${SRC}" "${header}")
                message("${shown} includes ${other}, but ${target_${module}} does not link "
                    "${target_${other}} PUBLIC")
                math(EXPR errors "${errors} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()
if(errors GREATER 0)
    message(FATAL_ERROR "${errors} include(s) of modules not linked PUBLIC")
endif()
list(LENGTH modules count)
message("every header's module includes are linked PUBLIC (${count} modules)")
