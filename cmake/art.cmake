# Generated art: rules that write into ${CD_BUILD_ASSET_DIR} and hang off the 'assets' target.
#
# Every art/**/*.svg becomes ${CD_BUILD_ASSET_DIR}/<same path without .svg>@2x.png, rasterised
# at density 2: the SVG's width and height are the picture's logical size (100 px per world
# unit) and the PNG holds twice as many pixels each way. art/Textures/ui/button_play.svg is
# therefore the resource "Textures/ui/button_play". One command per file, so an edit rebuilds
# only that picture; CONFIGURE_DEPENDS picks up added and removed files on the next build.

find_program(CD_RSVG_CONVERT rsvg-convert REQUIRED)

set(CD_ART_DIR ${CMAKE_SOURCE_DIR}/art)
file(GLOB_RECURSE cd_art_sources CONFIGURE_DEPENDS ${CD_ART_DIR}/*.svg)
list(SORT cd_art_sources)

# One rule: `svg` rasterised into `png` with rsvg-convert's size options (`ARGN`).
function(cd_rasterise svg png comment)
  get_filename_component(png_dir ${png} DIRECTORY)
  # Written beside and renamed, so a failed rasterisation never leaves a PNG that looks current.
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${CD_RSVG_CONVERT} ${ARGN} --format=png --output=${png}.part ${svg}
    COMMAND ${CMAKE_COMMAND} -E rename ${png}.part ${png}
    DEPENDS ${svg}
    COMMENT "${comment}"
    VERBATIM)
endfunction()

set(cd_art_outputs)
foreach(svg IN LISTS cd_art_sources)
  file(RELATIVE_PATH rel ${CD_ART_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" "@2x.png" rel_png "${rel}")
  set(png ${CD_BUILD_ASSET_DIR}/${rel_png})
  cd_rasterise(${svg} ${png} "Rasterising art/${rel}" --zoom=2)
  list(APPEND cd_art_outputs ${png})
endforeach()

add_custom_target(pictures DEPENDS ${cd_art_outputs})
add_dependencies(assets pictures)
