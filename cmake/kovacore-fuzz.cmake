# Fuzzing the readers (tests/fuzz/): off by default, clang only. Everything the targets
# reach is built with libFuzzer's coverage and with AddressSanitizer and
# UndefinedBehaviorSanitizer, so use a build folder of its own.
option(KOVA_BUILD_FUZZERS "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)
if(KOVA_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KOVA_BUILD_FUZZERS needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    if(NOT KOVA_BUILD_TESTS)
        message(FATAL_ERROR "KOVA_BUILD_FUZZERS needs KOVA_BUILD_TESTS=ON")
    endif()
    set(kova_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    foreach(target kovacore platform)
        target_compile_options(${target} PUBLIC ${kova_fuzz_flags})
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endforeach()
endif()
