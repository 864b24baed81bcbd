# The cloud wrappers call the web-service library through its C entry points.
target_link_libraries(kovacore PUBLIC Tessaron_NetInterface)
