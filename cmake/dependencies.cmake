# Every outside library comes from Debian's packages (see ./dev for the list).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(BW_TESTS OR BW_BENCH)
  find_package(GTest REQUIRED)
endif()
if(BW_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(box2d REQUIRED)

pkg_check_modules(BW_PKGS REQUIRED IMPORTED_TARGET
  sdl2 epoxy freetype2 libpng zlib libjpeg json-c vorbisidec ogg stb)
# HTTP, TLS, zip archives and video decoding are opened when first used
# (platform/lazy_library.h): the programs use their headers but do not link them, so the hundred
# libraries they bring in are not loaded and relocated at every start. Test support links them
# for the tests that write videos and sounds with the encoders and take digests.
pkg_check_modules(BW_LAZY_PKGS REQUIRED IMPORTED_TARGET
  libcurl libavformat libavcodec libavutil libswscale libswresample libcrypto libssl libzip)

# The real-window tests' keyboard and eyes (test support only): Xlib, with the XTEST extension
# that sends key events as a keyboard would.
if(BW_TESTS OR BW_BENCH)
  pkg_check_modules(BW_X11 REQUIRED IMPORTED_TARGET x11 xtst)
endif()

# The immediate-mode interface library ships as a static archive with its SDL2 and OpenGL 3
# back ends; its headers live in their own folder.
find_library(BW_IMGUI_LIBRARY NAMES libimgui.a imgui REQUIRED)
find_path(BW_IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui REQUIRED)

add_library(bw_deps INTERFACE)
target_link_libraries(bw_deps INTERFACE ${BW_IMGUI_LIBRARY} PkgConfig::BW_PKGS box2d::box2d bz2 gif Threads::Threads dl)
target_include_directories(bw_deps INTERFACE ${CMAKE_SOURCE_DIR})
target_include_directories(bw_deps SYSTEM INTERFACE ${BW_LAZY_PKGS_INCLUDE_DIRS})
target_include_directories(bw_deps SYSTEM INTERFACE ${BW_IMGUI_INCLUDE})
