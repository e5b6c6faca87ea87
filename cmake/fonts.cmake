# Generated fonts: rules that write into ${CD_BUILD_ASSET_DIR} and hang off the 'assets' target.
#
# tools/fontbake bakes each of the game's eight bitmap fonts from a typeface of a Debian font
# package into ${CD_BUILD_ASSET_DIR}/Fonts/<name>@2x.png (the atlas, density 2) and
# <name>_xml.xml (the glyph table, logical pixels): the resources "Fonts/<name>" and
# "Fonts/<name>_xml". Which characters a font holds is tools/fontbake/font_texts.h, how it looks
# tools/fontbake/font_styles.cpp; a font is rebuilt when the baker or its typeface changes.
# A sample of each font's texts goes to ${CMAKE_BINARY_DIR}/font_samples/<name>.png.

set(CD_FONT_OUT ${CD_BUILD_ASSET_DIR}/Fonts)
set(CD_FONT_SAMPLES ${CMAKE_BINARY_DIR}/font_samples)

# cd_typeface(<var> <file> <package>): the typeface file, or a configure error naming its package.
function(cd_typeface var file package)
  find_file(${var} ${file}
    PATHS /usr/share/fonts
    PATH_SUFFIXES truetype/leckerli-one truetype/comfortaa opentype/league-spartan truetype/league-spartan
    NO_DEFAULT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "Typeface ${file} not found: install the Debian package ${package} (scripts/install-deps)")
  endif()
endfunction()

cd_typeface(CD_FACE_SPARTAN_BOLD LeagueSpartan-Bold.otf fonts-league-spartan)
cd_typeface(CD_FACE_SPARTAN_BLACK LeagueSpartan-Black.otf fonts-league-spartan)
cd_typeface(CD_FACE_COMFORTAA_BOLD Comfortaa-Bold.ttf fonts-comfortaa)
cd_typeface(CD_FACE_LECKERLI LeckerliOne-Regular.ttf fonts-leckerli-one)

# Font name and the typeface it is baked from.
set(cd_fonts
  "shop_font|${CD_FACE_SPARTAN_BOLD}"
  "bitmapfont1|${CD_FACE_SPARTAN_BLACK}"
  "des_font|${CD_FACE_COMFORTAA_BOLD}"
  "font_result|${CD_FACE_LECKERLI}"
  "font_rank|${CD_FACE_SPARTAN_BLACK}"
  "font_time|${CD_FACE_SPARTAN_BOLD}"
  "font_banchoi|${CD_FACE_LECKERLI}"
  "font_combo|${CD_FACE_LECKERLI}")

set(cd_font_outputs)
foreach(entry IN LISTS cd_fonts)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 face)
  set(png ${CD_FONT_OUT}/${name}@2x.png)
  set(xml ${CD_FONT_OUT}/${name}_xml.xml)
  add_custom_command(
    OUTPUT ${png} ${xml}
    BYPRODUCTS ${CD_FONT_SAMPLES}/${name}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CD_FONT_OUT} ${CD_FONT_SAMPLES}
    COMMAND fontbake --name ${name} --face ${face} --out ${CD_FONT_OUT} --sample ${CD_FONT_SAMPLES}/${name}.png
    DEPENDS fontbake ${face}
    COMMENT "Baking font ${name}"
    VERBATIM)
  list(APPEND cd_font_outputs ${png} ${xml})
endforeach()

add_custom_target(fonts DEPENDS ${cd_font_outputs})
add_dependencies(assets fonts)
