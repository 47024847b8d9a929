# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
# Optimised everywhere; asserts stay on in the test build so internal invariants are checked.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1")

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(KALORIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KALORIX_SANITIZE_THREAD)
  if(KALORIX_SANITIZE OR KALORIX_GUI)
    message(FATAL_ERROR "KALORIX_SANITIZE_THREAD needs KALORIX_SANITIZE=OFF and KALORIX_GUI=OFF")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Libraries of the model include their headers by path from the repository root:
# #include "platform/archive.h".
set(KALORIX_SOURCE_ROOT "${CMAKE_SOURCE_DIR}")
