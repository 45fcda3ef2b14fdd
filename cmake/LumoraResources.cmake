# Building resource files with lumora-rc: in this tree and, installed with the CMake package
# (find_package(Lumora)), in any program's own. The tools are Lumora::rc and Lumora::settype
# in both.
#
#   lumora_compile_resources(OUTPUT <file> SOURCE <source> [DICTIONARY] [TARGET <name>])
#       Compiles a resource source into a plain resource file at build time, marked as a
#       dictionary with DICTIONARY. A relative OUTPUT lies in the current binary folder, a
#       relative SOURCE in the current source folder. The file is built by a custom target,
#       part of ALL, named TARGET (default: lumora_resources_<output file name>).
#
#   lumora_attach_resources(TARGET <target> SOURCE <source>)
#       Puts the compiled source into an executable's or shared library's file as its
#       .rsrc section after every link. A changed source relinks the target, so the
#       section is never stale.
#
#   lumora_install_dictionary(FILE <compiled file> DESTINATION <folder>
#                             [RENAME <name>] [COMPONENT <component>])
#       Installs a compiled dictionary and marks its type at install time, since install
#       does not copy extended attributes. DESTINATION may be absolute (/etc/xdg/Lumora);
#       DESTDIR is honoured either way. A relative FILE lies in the current binary folder.

function(lumora_compile_resources)
    cmake_parse_arguments(ARG "DICTIONARY" "OUTPUT;SOURCE;TARGET" "" ${ARGN})
    if(NOT ARG_OUTPUT OR NOT ARG_SOURCE OR ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumora_compile_resources(OUTPUT <file> SOURCE <source> [DICTIONARY] [TARGET <name>])")
    endif()
    get_filename_component(source "${ARG_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    get_filename_component(output_name "${output}" NAME)
    get_filename_component(output_folder "${output}" DIRECTORY)
    if(NOT ARG_TARGET)
        string(MAKE_C_IDENTIFIER "lumora_resources_${output_name}" ARG_TARGET)
    endif()
    # Beside the output the depfile would end up in a program's "Lumora" folder, which
    # should hold nothing but dictionaries.
    set(depfile "${CMAKE_CURRENT_BINARY_DIR}/lumora-resources/${ARG_TARGET}.d")
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/lumora-resources")
    set(flags)
    if(ARG_DICTIONARY)
        list(APPEND flags --dictionary)
    endif()
    # Ninja makes an output's folder itself, Make does not: a program's "Lumora" folder
    # exists in its build tree only once something creates it.
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_folder}"
        COMMAND "$<TARGET_FILE:Lumora::rc>" ${flags} -o "${output}" --depfile "${depfile}"
                "${source}"
        DEPENDS "${source}" "$<TARGET_FILE:Lumora::rc>"
        DEPFILE "${depfile}"
        COMMENT "Compiling resources ${output_name}"
        VERBATIM)
    add_custom_target(${ARG_TARGET} ALL DEPENDS "${output}")
endfunction()

function(lumora_attach_resources)
    cmake_parse_arguments(ARG "" "TARGET;SOURCE" "" ${ARGN})
    if(NOT ARG_TARGET OR NOT ARG_SOURCE OR ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumora_attach_resources(TARGET <target> SOURCE <source>)")
    endif()
    set(block "${CMAKE_CURRENT_BINARY_DIR}/lumora-resources/${ARG_TARGET}.rsrc")
    lumora_compile_resources(OUTPUT "${block}" SOURCE "${ARG_SOURCE}"
                             TARGET ${ARG_TARGET}_lumora_resources)
    add_dependencies(${ARG_TARGET} ${ARG_TARGET}_lumora_resources)
    # The link output never has the section; relinking when the block changes makes the
    # post-build step below run again.
    set_property(TARGET ${ARG_TARGET} APPEND PROPERTY LINK_DEPENDS "${block}")
    add_custom_command(TARGET ${ARG_TARGET} POST_BUILD
        COMMAND "$<TARGET_FILE:Lumora::rc>" --attach "$<TARGET_FILE:${ARG_TARGET}>"
                --compiled "${block}"
        COMMENT "Attaching resources to ${ARG_TARGET}"
        VERBATIM)
endfunction()

function(lumora_install_dictionary)
    cmake_parse_arguments(ARG "" "FILE;DESTINATION;RENAME;COMPONENT" "" ${ARGN})
    if(NOT ARG_FILE OR NOT ARG_DESTINATION OR ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumora_install_dictionary(FILE <file> DESTINATION <folder> [RENAME <name>] [COMPONENT <component>])")
    endif()
    get_filename_component(file "${ARG_FILE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    if(ARG_RENAME)
        set(name "${ARG_RENAME}")
    else()
        get_filename_component(name "${file}" NAME)
    endif()
    set(component)
    if(ARG_COMPONENT)
        set(component COMPONENT "${ARG_COMPONENT}")
    endif()
    install(FILES "${file}" DESTINATION "${ARG_DESTINATION}" RENAME "${name}" ${component})
    if(IS_ABSOLUTE "${ARG_DESTINATION}")
        set(installed "\$ENV{DESTDIR}${ARG_DESTINATION}/${name}")
    else()
        set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}/${name}")
    endif()
    install(CODE "
        execute_process(COMMAND \"$<TARGET_FILE:Lumora::settype>\" \"${installed}\"
                        RESULT_VARIABLE lumora_settype_status)
        if(NOT lumora_settype_status EQUAL 0)
            message(FATAL_ERROR \"Cannot mark ${installed} as a dictionary\")
        endif()" ${component})
endfunction()
