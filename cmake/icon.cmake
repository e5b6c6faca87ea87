# The desktop icon: art/Textures/icon/critterdash.svg (written by tools/art/icon.py) rasterised
# at the usual hicolor sizes into ${CD_ICON_DIR}/<n>x<n>/apps/critterdash.png, for the install
# (cmake/install.cmake). Hangs off the 'assets' target, like the pictures.

set(CD_ICON_SVG ${CD_ART_DIR}/Textures/icon/critterdash.svg)
set(CD_ICON_SIZES 32 48 64 128 256)
set(CD_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

set(cd_icon_outputs)
foreach(size IN LISTS CD_ICON_SIZES)
  set(png ${CD_ICON_DIR}/${size}x${size}/apps/critterdash.png)
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${CD_RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png}.part ${CD_ICON_SVG}
    COMMAND ${CMAKE_COMMAND} -E rename ${png}.part ${png}
    DEPENDS ${CD_ICON_SVG}
    COMMENT "Rasterising the ${size} px icon"
    VERBATIM)
  list(APPEND cd_icon_outputs ${png})
endforeach()

add_custom_target(icons DEPENDS ${cd_icon_outputs})
add_dependencies(assets icons)
