# The web build (emcmake cmake --preset web, through scripts/web): the libraries come from the
# folder scripts/web builds them into (KORVANE_WEB_DEPS), under the names the native build's
# find_package calls give, so the modules link the same way.
set(KORVANE_WEB_DEPS "" CACHE PATH "Folder of the web build's libraries (scripts/web makes it)")
if(NOT EXISTS "${KORVANE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "KORVANE_WEB_DEPS='${KORVANE_WEB_DEPS}' holds no web libraries: build with scripts/web")
endif()

function(korvane_web_lib name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs ${KORVANE_WEB_DEPS}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}" INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
endfunction()
korvane_web_lib(SDL2::SDL2 LIBS SDL2 INCLUDES ${KORVANE_WEB_DEPS}/include/SDL2 OPTIONS -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2)
korvane_web_lib(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${KORVANE_WEB_DEPS}/include)
korvane_web_lib(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES ${KORVANE_WEB_DEPS}/include/bullet)
korvane_web_lib(glm::glm INCLUDES ${KORVANE_WEB_DEPS}/include)
korvane_web_lib(nlohmann_json::nlohmann_json INCLUDES ${KORVANE_WEB_DEPS}/include)
korvane_web_lib(PkgConfig::STB INCLUDES ${KORVANE_WEB_DEPS}/include/stb)
korvane_web_lib(GTest::gtest_main LIBS gtest_main gtest INCLUDES ${KORVANE_WEB_DEPS}/include)
# The page has no threads, EGL or sockets: the GL context is SDL's WebGL 2 one, and the HTTP
# client is a stand-in that reports itself absent.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
korvane_web_lib(CURL::libcurl INCLUDES ${CMAKE_SOURCE_DIR}/engine/net/web)

# No sanitizers or fuzzing here; exceptions are caught as on the desktop (the content loader
# reports bad JSON through them).
set(KORVANE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# The routines hand over from one coroutine to the next (symmetric transfer), which the web
# compiler lowers to wasm tail calls: browsers have them since 2023-2024 (Chrome 112, Firefox 121,
# Safari 18.2).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
# The C++20 library parts this C++ library lacks (bit_cast, floating-point <charconv>).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/engine/core/StdLibBridge.h")
add_link_options(-fexceptions -mtail-call)
