# The quick inflate of stroke pictures read with a page.
pkg_check_modules(KOVA_LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
target_link_libraries(kovacore PRIVATE PkgConfig::KOVA_LIBDEFLATE)
