# The web views come from the module WebEntry (main/WebViewLibrary), loaded the first time
# a page is shown: the program does not link QtWebKit, which with the thirty libraries it
# brings was half of a start's relocations. The core sees QtWebKit's headers only, so that
# the classes handing out a view can name its type; a call into QtWebKit from the core
# fails the program's link.
add_dependencies(kovacore WebEntry)
foreach(webkit_module Qt5::WebKit Qt5::WebKitWidgets)
    get_target_property(webkit_includes ${webkit_module} INTERFACE_INCLUDE_DIRECTORIES)
    target_include_directories(kovacore SYSTEM PUBLIC ${webkit_includes})
endforeach()
