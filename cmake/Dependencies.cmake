# System libraries, all from Debian packages that .ci/run installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)

# giflib ships no pkg-config file; it is a test-only dependency (interoperability checks).
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
add_library(orvex_giflib INTERFACE)
target_include_directories(orvex_giflib INTERFACE ${GIF_INCLUDE_DIR})
target_link_libraries(orvex_giflib INTERFACE ${GIF_LIBRARY})

# The archive's records and the web view's answers are JSON; the web view
# serves them over HTTP.
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
