# The web game: built with emcmake (tools/web), the engine and the game as on the desktop,
# with platform/web/ in place of the window, the sound card and the store folder.

# Header-only libraries from the system, seen without the rest of /usr/include.
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(library nlohmann fmt)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "the web build needs /usr/include/${library} (Debian packages nlohmann-json3-dev, libfmt-dev)")
  endif()
  file(CREATE_LINK /usr/include/${library} ${WEB_INCLUDE}/${library} SYMBOLIC)
endforeach()

# The game catches its own errors (a broken scene or save names its field), so exceptions stay on.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp platform/headless/*.cpp platform/ads/*.cpp)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
file(GLOB GAME_SOURCES CONFIGURE_DEPENDS Assets/Scripts/*.cpp Assets/*.cpp)
add_library(chefplatform STATIC ${PLATFORM_SOURCES} ${WEB_SOURCES})
target_include_directories(chefplatform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(chefplatform SYSTEM PUBLIC ${WEB_INCLUDE})
add_library(chefgame STATIC ${GAME_SOURCES})
target_link_libraries(chefgame PUBLIC chefplatform)
target_compile_definitions(chefgame PUBLIC CHEF_DATA_DIR="/data")

add_executable(chefstack app/WebMain.cpp)
target_link_libraries(chefstack PRIVATE chefgame)
set_target_properties(chefstack PROPERTIES SUFFIX ".js")
# Tuning, scenes and skeletons go into the module's file system; pictures and sounds are
# fetched by the page as files of their own.
target_link_options(chefstack PRIVATE
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data@/data"
  "SHELL:--exclude-file *.svg" "SHELL:--exclude-file *.wav" "SHELL:--exclude-file *.md"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall)
