# Compiler settings shared by every target.
#
# Determinism: the simulation must produce the same bits on every machine that
# runs the same build, so no fused multiply-add contraction, no fast-math and
# no tuning for the build machine's processor.
set(OV_COMMON_FLAGS -ffp-contract=off -fno-fast-math -fno-strict-aliasing)
# -Wformat-security: a text handed to a printf-style call (the reports among
# them) as its format with no arguments is refused, since data is never a format.
set(OV_WARNING_FLAGS -Wall -Wextra -Wformat-security -Wno-missing-field-initializers)
# Shadowed locals: GCC and clang spell the warning differently.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND OV_WARNING_FLAGS -Wshadow=local)
else()
  list(APPEND OV_WARNING_FLAGS -Wshadow-uncaptured-local)
endif()
if(OV_WERROR)
  list(APPEND OV_WARNING_FLAGS -Werror)
endif()

add_compile_options(${OV_COMMON_FLAGS})
# Debug information is stored compressed (zlib), in the objects and in the
# programs: every test program carries the whole game's, and uncompressed the
# build folders of the test command outgrow a small disk.
add_compile_options(-gz)
add_link_options(-gz)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${OV_WARNING_FLAGS}>")

if(OV_SANITIZE)
  # float-cast-overflow: a float converted to an integer that cannot hold it
  # (a NaN among them) is reported; UBSan leaves it out of "undefined".
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  add_compile_definitions(OV_SANITIZE=1)
endif()

# The thread-checked build (ThreadSanitizer) for the tests of the threads
# that share records with the main thread.
if(OV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # GCC warns that the thread fences of library headers (Crypto++) go unseen;
  # the threads under test use none.
  add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-tsan>")
endif()

# In the fuzz build the game's own code carries the coverage instrumentation
# that guides the fuzzers; only the fuzz programs link the fuzzer's main.
if(OV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
