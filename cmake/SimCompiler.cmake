# Compiler settings shared by every target.

find_program(SIM_CCACHE ccache)
if(SIM_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${SIM_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SIM_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(SIM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The process keeps LC_NUMERIC at "C"; nothing here depends on the C locale for NC text.
