# Downloads run on libcurl's multi interface, driven by the GUI thread's event loop. The
# library is loaded by the first transfer (download/CurlLibrary); the core sees its
# headers only, so a direct call fails the program's link.
pkg_check_modules(KOVA_CURL REQUIRED IMPORTED_TARGET libcurl)
target_include_directories(kovacore SYSTEM PUBLIC ${KOVA_CURL_INCLUDE_DIRS})
