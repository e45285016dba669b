# Every outside library comes from Debian's packages (see ./dev for the list).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(BW_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(box2d REQUIRED)

pkg_check_modules(BW_PKGS REQUIRED IMPORTED_TARGET
  sdl2 epoxy freetype2 libpng zlib libjpeg libzip json-c vorbisidec ogg libcurl
  libavformat libavcodec libavutil libswscale libswresample libcrypto libssl)

add_library(bw_deps INTERFACE)
target_link_libraries(bw_deps INTERFACE PkgConfig::BW_PKGS box2d::box2d bz2 gif Threads::Threads dl)
target_include_directories(bw_deps INTERFACE ${CMAKE_SOURCE_DIR})
