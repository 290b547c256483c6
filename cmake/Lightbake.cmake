# Baked light: tools/lightbake runs for each level scene and the menu room ("start") into
# build/assets/Lightmaps/<scene>.{png,lmap}. A scene bakes again when its file, a prefab, a
# material, a model or the grade table changes; the baker itself then skips a scene whose light
# did not change (its set records a hash of what was baked). ROOMLOCK_BAKE_THREADS: threads per
# scene (default 4, as the asset build runs several at once).
if(NOT TARGET lightbake)
  return()
endif()

set(ROOMLOCK_BAKE_THREADS 4 CACHE STRING "threads for each scene's light bake")
set(lightmap_dir ${ROOMLOCK_GEN_ASSET_DIR}/Lightmaps)
set(lightmap_grades ${CMAKE_SOURCE_DIR}/tools/lightbake/grades.json)
file(GLOB_RECURSE lightmap_inputs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/Prefabs/*.prefab ${CMAKE_SOURCE_DIR}/assets/Prefabs/*.mat
  ${CMAKE_SOURCE_DIR}/assets/Models/*.json)
set(lightmap_stamps)
foreach(scene start level1 level2 level3 level4 level5 level6 level7 level8 level9 level10)
  set(stamp ${CMAKE_BINARY_DIR}/tools/lightbake/${scene}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:lightbake> --scene ${scene} --out ${lightmap_dir} --grades ${lightmap_grades}
            --threads ${ROOMLOCK_BAKE_THREADS} --stamp ${stamp}
    BYPRODUCTS ${lightmap_dir}/${scene}.lmap ${lightmap_dir}/${scene}.png
    DEPENDS lightbake ${CMAKE_SOURCE_DIR}/assets/Scenes/${scene}.scene ${lightmap_inputs} ${lightmap_grades}
            ${CMAKE_BINARY_DIR}/tools/modelimport/furniture.stamp ${CMAKE_BINARY_DIR}/tools/propgen/props.stamp
    COMMENT "Baking the light of ${scene}"
    VERBATIM)
  list(APPEND lightmap_stamps ${stamp})
endforeach()
add_custom_target(lightmaps DEPENDS ${lightmap_stamps})
add_dependencies(lightmaps furniture_models prop_models)
add_dependencies(assets lightmaps)
# The story videos are filmed in the baked rooms.
if(TARGET story_videos)
  add_dependencies(story_videos lightmaps)
endif()
