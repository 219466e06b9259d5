# Windows resources for Kobanto's programs: our icon (resource 1, the one Explorer shows) and the
# version information, both from one place: the icon from desktop/kobanto.svg, the version from
# project() in the top CMakeLists.txt. The icon is drawn at build time with Debian's rsvg-convert
# (librsvg2-bin) and packed with icotool (icoutils); the installer uses the same file.
include_guard(GLOBAL)

find_program(KOBANTO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KOBANTO_ICOTOOL icotool REQUIRED)

set(KOBANTO_ICON "${CMAKE_BINARY_DIR}/resources/kobanto.ico")
set(_kobanto_icon_sizes 16 24 32 48 64)
set(_kobanto_icon_pngs)
set(_kobanto_icon_commands)
foreach(size IN LISTS _kobanto_icon_sizes ITEMS 256)
  set(png "${CMAKE_BINARY_DIR}/resources/kobanto-${size}.png")
  list(APPEND _kobanto_icon_commands
       COMMAND "${KOBANTO_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}"
               "${PROJECT_SOURCE_DIR}/desktop/kobanto.svg")
  if(size EQUAL 256)
    # The largest size is stored as PNG, as Windows Vista and later expect it.
    list(APPEND _kobanto_icon_pngs "--raw=${png}")
  else()
    list(APPEND _kobanto_icon_pngs "${png}")
  endif()
endforeach()
add_custom_command(
  OUTPUT "${KOBANTO_ICON}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/resources"
  ${_kobanto_icon_commands}
  COMMAND "${KOBANTO_ICOTOOL}" -c -o "${KOBANTO_ICON}" ${_kobanto_icon_pngs}
  DEPENDS "${PROJECT_SOURCE_DIR}/desktop/kobanto.svg"
  COMMENT "Drawing Kobanto's icon"
  VERBATIM)
add_custom_target(kobanto_icon DEPENDS "${KOBANTO_ICON}")

# kobanto_windows_resources(TARGET FILE_NAME DESCRIPTION): gives a program our icon, version
# information naming it FILE_NAME ("Kobanto.exe") and DESCRIPTION (ASCII), and the application
# manifest (KobantoManifest.manifest.in) as resource 1 of type 24.
function(kobanto_windows_resources target file_name description)
  set(KOBANTO_RC_FILE_NAME "${file_name}")
  set(KOBANTO_RC_DESCRIPTION "${description}")
  set(KOBANTO_RC_ICON "${KOBANTO_ICON}")
  string(REGEX REPLACE "\\.exe$" "" KOBANTO_RC_ASSEMBLY "${file_name}")
  set(KOBANTO_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/KobantoManifest.manifest.in"
                 "${KOBANTO_RC_MANIFEST}" @ONLY)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/KobantoResource.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS
                                                 "${KOBANTO_ICON};${KOBANTO_RC_MANIFEST}")
  add_dependencies(${target} kobanto_icon)
endfunction()
