# find_package(Lumora): the client binding for C++ programs and what it stands on, the
# header of the C interface, the tools, and the resource functions.
#
#   Lumora::client   the binding a program compiles in: LumoraDictionary and the platform
#                    layer under it (Lumora::interface, Lumora::app, Lumora::storage, ...),
#                    included as "client/LumoraDictionary.h", "platform/interface/Window.h"
#   Lumora::header   <lumora.h> and the loader's functions, for programs that load lumora.so
#                    themselves
#   Lumora::rc, Lumora::dump, Lumora::settype, Lumora::check, Lumora::po   the tools
#   lumora_compile_resources, lumora_attach_resources, lumora_install_dictionary

include(CMakeFindDependencyMacro)
find_dependency(ZLIB)
find_dependency(PkgConfig)

# The platform layer's libraries, under the names its targets were linked with.
foreach(module IN ITEMS "SYSTEMD;libsystemd" "CAIRO;cairo" "SDL2;sdl2" "PANGOCAIRO;pangocairo")
    list(GET module 0 prefix)
    list(GET module 1 package)
    if(NOT TARGET PkgConfig::${prefix})
        pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${package})
    endif()
    if(NOT TARGET PkgConfig::${prefix})
        set(Lumora_FOUND FALSE)
        set(Lumora_NOT_FOUND_MESSAGE "Lumora needs ${package}, which pkg-config does not find")
        return()
    endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/LumoraTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/LumoraResources.cmake")
