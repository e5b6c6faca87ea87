# The desktop icon: art/Textures/icon/critterdash.svg (written by tools/art/icon.py) rasterised
# at the usual hicolor sizes into ${CD_ICON_DIR}/<n>x<n>/apps/critterdash.png, for the install
# (cmake/install.cmake). Hangs off the 'assets' target, like the pictures.

set(CD_ICON_SVG ${CD_ART_DIR}/Textures/icon/critterdash.svg)
set(CD_ICON_SIZES 32 48 64 128 256)
set(CD_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

set(cd_icon_outputs)
foreach(size IN LISTS CD_ICON_SIZES)
  set(png ${CD_ICON_DIR}/${size}x${size}/apps/critterdash.png)
  cd_rasterise(${CD_ICON_SVG} ${png} "Rasterising the ${size} px icon" --width=${size} --height=${size})
  list(APPEND cd_icon_outputs ${png})
endforeach()

add_custom_target(icons DEPENDS ${cd_icon_outputs})
add_dependencies(assets icons)
