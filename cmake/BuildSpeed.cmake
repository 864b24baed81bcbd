# What keeps a clean build and a rebuild short: ccache, lld and precompiled headers, each
# only where it is installed. CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without the
# headers, to find a file that leans on them for an include of its own.

# ccache as the compiler launcher, unless the caller chose another. Precompiled headers
# are only cached with these sloppiness settings; they come with the launcher so a
# machine without a ccache.conf gets them too. Without the inode cache every compile
# hashes the whole precompiled header again (about 100 MB in Debug, some 3 CPU s a
# file, hit or miss); with it, once per build.
option(KOVA_USE_CCACHE "Compile through ccache when it is installed" ON)
find_program(KOVA_CCACHE ccache)
if(KOVA_USE_CCACHE AND KOVA_CCACHE)
    get_filename_component(launcher_name "${CMAKE_CXX_COMPILER_LAUNCHER}" NAME)
    if(NOT CMAKE_CXX_COMPILER_LAUNCHER OR launcher_name STREQUAL "ccache")
        set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            CCACHE_INODECACHE=true
            ${KOVA_CCACHE})
    endif()
endif()

# Every test links most of kovacore with its debug information; lld does that several
# times faster than the default linker.
option(KOVA_USE_LLD "Link with lld when it is installed" ON)
if(KOVA_USE_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld KOVA_HAVE_LLD)
    if(KOVA_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# The Qt and standard headers most files include. A larger set costs more to load in
# every file than it saves; project headers stay out, they change too often. Note that
# Qt's macros (emit, signals, slots) reach every file through them.
set(KOVA_PCH_HEADERS
    <functional> <memory> <vector>
    <QString> <QList> <QVector> <QPoint> <QRect> <QObject> <QDataStream>
    <QColor> <QImage> <QPainter> <QWidget>)
# The test-support library adds the test framework; every test reuses its headers.
set(KOVA_TEST_PCH_HEADERS ${KOVA_PCH_HEADERS} <QtTest> <QApplication> <QSignalSpy>)

# kovacore's sources parse the same Qt headers again and again; in batches of 16 a clean
# build of the library takes a quarter of the compiler time. 0 puts it all in one batch.
option(KOVA_UNITY_CORE "Compile kovacore in batches of sources" ON)
set(KOVA_UNITY_BATCH 16 CACHE STRING "Sources per kovacore batch")
