# Every target of the project builds with these flags. Warnings become errors only where the project
# controls the compiler (the presets, CI and the web build turn SPOTFIGHT_WERROR on); a plain configure
# with whatever compiler the machine has still builds.
option(SPOTFIGHT_WERROR "Treat compiler warnings as errors" OFF)

add_library(spotfight_flags INTERFACE)
target_compile_options(spotfight_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
target_compile_definitions(spotfight_flags INTERFACE GLM_FORCE_XYZW_ONLY)
if(SPOTFIGHT_WERROR)
  target_compile_options(spotfight_flags INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports -Wrestrict inside libstdc++'s own string concatenation at -O3 (a known false
    # positive); it stays a warning.
    target_compile_options(spotfight_flags INTERFACE -Wno-error=restrict)
  endif()
endif()
if(EMSCRIPTEN)
  # The game catches exceptions (bad content, a failing handler), so they must unwind in the browser too:
  # with the browser's own WebAssembly exceptions (smaller and faster than emulating them in JavaScript).
  option(SPOTFIGHT_WASM_EXCEPTIONS "Native WebAssembly exceptions (off: emulated in JavaScript)" ON)
  if(SPOTFIGHT_WASM_EXCEPTIONS)
    set(exceptions -fwasm-exceptions)
  else()
    set(exceptions -fexceptions)
  endif()
  # Built for size, across the whole program: the page is downloaded on a phone's network before the
  # first frame. Every browser with WebAssembly exceptions also has the instructions for saturating
  # float-to-int conversion, sign extension and bulk memory, which spare the guards and loops emitted
  # without them.
  set(wasm_features -mnontrapping-fptoint -msign-ext -mbulk-memory)
  target_compile_options(spotfight_flags INTERFACE ${exceptions} ${wasm_features} -Oz -flto)
  target_link_options(spotfight_flags INTERFACE ${exceptions} ${wasm_features} -Oz -flto)
endif()
if(SPOTFIGHT_FUZZ)
  # Coverage for the fuzzer everywhere; the harnesses link the fuzzer's own main.
  target_compile_options(spotfight_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(SPOTFIGHT_SANITIZE)
  target_compile_options(spotfight_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(spotfight_flags INTERFACE -fsanitize=address,undefined)
endif()
