# DES and triple DES of the remembered-password cipher.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
target_link_libraries(kovacore PUBLIC PkgConfig::NETTLE)
