# What C and C++ programmers build against, installed: the C header with its pkg-config
# file (library/CMakeLists.txt), and the CMake package, find_package(Lumora), with the
# client binding, the platform layer under it, their headers, the tools and the resource
# functions. The headers keep their folders below include/lumora, so that an outside
# program includes them as this tree does.

set(LUMORA_EXPORTED_LIBRARIES lumora_kernel lumora_storage lumora_app lumora_display
    lumora_interface lumora_client_lookup lumora_client)
foreach(library IN LISTS LUMORA_EXPORTED_LIBRARIES)
    string(REPLACE "lumora_" "" name ${library})
    set_target_properties(${library} PROPERTIES EXPORT_NAME ${name})
endforeach()
set_target_properties(lumora_header PROPERTIES EXPORT_NAME header)
install(TARGETS ${LUMORA_EXPORTED_LIBRARIES} lumora_header EXPORT LumoraTargets
        ARCHIVE DESTINATION lib)

foreach(folder IN ITEMS client platform/kernel platform/storage platform/app platform/display
                        platform/interface)
    get_filename_component(parent "include/lumora/${folder}" DIRECTORY)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} DESTINATION ${parent}
            FILES_MATCHING PATTERN "*.h")
endforeach()

set(LUMORA_CMAKE_FOLDER lib/cmake/Lumora)
install(EXPORT LumoraTargets NAMESPACE Lumora:: DESTINATION ${LUMORA_CMAKE_FOLDER})
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumoraConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/LumoraConfig.cmake
              ${PROJECT_SOURCE_DIR}/cmake/LumoraResources.cmake
              ${PROJECT_BINARY_DIR}/LumoraConfigVersion.cmake
        DESTINATION ${LUMORA_CMAKE_FOLDER})
