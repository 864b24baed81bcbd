# DES and triple DES of the remembered-password cipher: Nettle's headers only, the library
# is loaded on the first cipher call (cloud/NettleLibrary).
pkg_check_modules(NETTLE REQUIRED nettle)
target_include_directories(kovacore PUBLIC ${NETTLE_INCLUDE_DIRS})
