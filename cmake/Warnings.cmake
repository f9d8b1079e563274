# Every target of the project builds with these flags; warnings are errors.
add_library(spotfight_flags INTERFACE)
target_compile_options(spotfight_flags INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
target_compile_definitions(spotfight_flags INTERFACE GLM_FORCE_XYZW_ONLY)
if(SPOTFIGHT_SANITIZE)
  target_compile_options(spotfight_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(spotfight_flags INTERFACE -fsanitize=address,undefined)
endif()
