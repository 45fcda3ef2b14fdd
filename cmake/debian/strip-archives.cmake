# Run by CPack after it has staged the install: the static libraries lose their debugging
# information, as Debian's own packages ship them (strip --strip-debug). CPack's own
# stripping takes only the programs and shared objects, and a static library stripped of
# all its symbols would link nothing.
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(archive IN LISTS archives)
    execute_process(COMMAND "${CPACK_LUMORA_STRIP}" --strip-debug "${archive}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot strip the debugging information from ${archive}")
    endif()
endforeach()
