# Generated sounds: rules that write into ${CD_BUILD_ASSET_DIR} and hang off the 'assets' target.
#
# tools/soundsynth synthesises every sound of the game into ${CD_BUILD_ASSET_DIR}/Sounds/<name>.wav
# (16-bit PCM mono, 44.1 kHz): the resources "Sounds/<name>". The recipes are
# tools/soundsynth/sounds.cpp; a sound is rebuilt when the synthesiser changes.

set(CD_SOUND_OUT ${CD_BUILD_ASSET_DIR}/Sounds)
set(CD_SOUND_NAMES menu bg1 counting click roga jump booster springs anskill anxu shot votay thua)

set(cd_sound_outputs)
foreach(name IN LISTS CD_SOUND_NAMES)
  set(wav ${CD_SOUND_OUT}/${name}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND soundsynth ${CD_SOUND_OUT} ${name}
    DEPENDS soundsynth
    COMMENT "Synthesising sound ${name}"
    VERBATIM)
  list(APPEND cd_sound_outputs ${wav})
endforeach()

add_custom_target(sounds DEPENDS ${cd_sound_outputs})
add_dependencies(assets sounds)
