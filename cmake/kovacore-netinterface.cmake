# The cloud wrappers call the web-service library through its C entry points, loaded on
# the first call (cloud/NetInterfaceLibrary): it is built beside the program, not linked
# to it, so the library and libcurl's chain stay out of the program's start. The core
# sees its header only; a direct call fails the program's link.
add_dependencies(kovacore Tessaron_NetInterface)
