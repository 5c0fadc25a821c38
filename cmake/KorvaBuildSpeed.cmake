# What keeps the two builds of the tests affordable on a small machine: the
# faster linker, and precompiled headers (see KorvaPrecompiledHeaders).

# lld links the test programs in a third of the time the default linker takes.
option(KORVA_USE_LLD "Link with lld when the compiler can" ON)
if(KORVA_USE_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld KORVA_HAVE_LLD)
    if(KORVA_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# ccache caches a source that uses a precompiled header only when told that
# the header's definitions and time macros may be taken as they are.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

include(KorvaPrecompiledHeaders)
