# Downloads run on libcurl's multi interface, driven by the GUI thread's event loop.
pkg_check_modules(KOVA_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(kovacore PUBLIC PkgConfig::KOVA_CURL)
