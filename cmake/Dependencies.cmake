# The libraries the layers use, under the same target names in every build.
#
# Natively they are Debian's packages, found as usual. Under Emscripten the sysroot does not see
# /usr/include and find_package does not work, so the header-only libraries are reached through a folder
# of links to the system's copies, and stb's implementations are compiled here (natively Debian's libstb
# holds them).
if(EMSCRIPTEN)
  set(system_headers "${CMAKE_BINARY_DIR}/system-headers")
  file(MAKE_DIRECTORY "${system_headers}")
  foreach(library glm stb)
    if(NOT EXISTS "/usr/include/${library}")
      message(FATAL_ERROR "/usr/include/${library} is missing: install the Debian package that holds it "
                          "(./spotfight.sh web installs them)")
    endif()
    file(CREATE_LINK "/usr/include/${library}" "${system_headers}/${library}" SYMBOLIC)
  endforeach()
  foreach(target glm::glm)
    add_library(${target} INTERFACE IMPORTED)
    target_include_directories(${target} SYSTEM INTERFACE "${system_headers}")
  endforeach()
  add_library(spotfight_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/web/StbImplementation.cpp")
  target_include_directories(spotfight_stb SYSTEM PUBLIC "${system_headers}/stb")
  # The browser's WebGL 2 is reached through Emscripten's GLES 3 header.
  add_library(spotfight_gl INTERFACE)
  target_compile_definitions(spotfight_gl INTERFACE SPOTFIGHT_GL_WEBGL=1)
else()
  find_package(glm REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(CLI11 REQUIRED)
  find_package(SDL2 REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  add_library(spotfight_stb INTERFACE)
  target_link_libraries(spotfight_stb INTERFACE PkgConfig::STB)
  add_library(spotfight_gl INTERFACE)
  target_link_libraries(spotfight_gl INTERFACE PkgConfig::EPOXY)
endif()
