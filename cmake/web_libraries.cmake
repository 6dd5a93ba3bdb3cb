# The libraries of the WebAssembly build (preset web). scripts/web_libs.sh builds them from
# Debian's source packages into its cache (once) and names the prefixes; this file gives them the
# target names the native build finds, so the rest of the build reads the same for both.
execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/web_libs.sh
  OUTPUT_VARIABLE WEB_PREFIXES RESULT_VARIABLE WEB_LIBS_RESULT OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT WEB_LIBS_RESULT EQUAL 0)
  message(FATAL_ERROR "The web build's libraries are not ready: see the message above.")
endif()
string(REPLACE "\n" ";" WEB_PREFIXES "${WEB_PREFIXES}")
# A change to the list or a recipe configures again (and builds what changed).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web_libs.sh)
foreach(prefix ${WEB_PREFIXES})
  get_filename_component(leaf ${prefix} NAME)
  string(REGEX MATCH "^[a-z0-9]+" name ${leaf})
  set(WEB_${name} ${prefix})
endforeach()

# name, include folders, libraries (in link order)
function(web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${target} INTERFACE ${ARG_LIBS} ${ARG_LINK})
endfunction()

web_library(SDL2::SDL2 INCLUDES ${WEB_sdl2}/include/SDL2 LIBS ${WEB_sdl2}/lib/libSDL2.a)
web_library(SDL2_mixer::SDL2_mixer INCLUDES ${WEB_mixer}/include/SDL2 LIBS ${WEB_mixer}/lib/libSDL2_mixer.a SDL2::SDL2)
web_library(PkgConfig::BULLET INCLUDES ${WEB_bullet}/include/bullet
  LIBS ${WEB_bullet}/lib/libBulletDynamics.a ${WEB_bullet}/lib/libBulletCollision.a ${WEB_bullet}/lib/libLinearMath.a)
web_library(PkgConfig::IMGUI INCLUDES ${WEB_imgui}/include/imgui LIBS ${WEB_imgui}/lib/libimgui.a SDL2::SDL2)
web_library(PkgConfig::STB INCLUDES ${WEB_headers}/include/stb LIBS ${WEB_headers}/lib/libstb.a)
web_library(SQLite::SQLite3 INCLUDES ${WEB_sqlite}/include LIBS ${WEB_sqlite}/lib/libsqlite3.a)
web_library(ZLIB::ZLIB INCLUDES ${WEB_zlib}/include LIBS ${WEB_zlib}/lib/libz.a)
web_library(glm::glm INCLUDES ${WEB_headers}/include)
web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_headers}/include)
web_library(tomlplusplus::tomlplusplus INCLUDES ${WEB_headers}/include)
web_library(GTest::gtest INCLUDES ${WEB_gtest}/include LIBS ${WEB_gtest}/lib/libgtest.a)
web_library(GTest::gtest_main LIBS ${WEB_gtest}/lib/libgtest_main.a GTest::gtest)
web_library(GTest::gmock LIBS ${WEB_gtest}/lib/libgmock.a GTest::gtest)
# The browser gives GL (WebGL2, through Emscripten's GL library) and has no X11, EGL or threads
# of ours: these stay empty.
web_library(OpenGL::GL LINK "-sMAX_WEBGL_VERSION=2" "-sMIN_WEBGL_VERSION=2")
web_library(OpenGL::EGL)
web_library(X11::X11)
web_library(Threads::Threads)

# Debian's emscripten runs its JavaScript tools on node and finds their modules where Debian's
# nodejs keeps them; another node build does not look there unless told.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
