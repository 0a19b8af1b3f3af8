# The layers, checked as the compiler sees them: a file of a lower library that includes
# a header of a higher one must not compile, while the same library still reaches what lies below
# it (so a check cannot pass only because its include view is broken). Each check compiles a
# one-line file with the library's own include view, as its sources are compiled.
set(TAVOLUNE_LAYER_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/layer_checks)

function(tavolune_layer_check name library header expect)
  set(source ${TAVOLUNE_LAYER_CHECKS}/${name}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  add_test(NAME layers_${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++${CMAKE_CXX_STANDARD} -fsyntax-only -I${TAVOLUNE_VIEWS}/${library}
      ${source})
  set_tests_properties(layers_${name} PROPERTIES LABELS layers)
  if(expect STREQUAL "HIDDEN")
    set_tests_properties(layers_${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
  endif()
endfunction()

# The rule language sees no other part of the simulation, nor the save files.
tavolune_layer_check(rules_sees_its_own tavolune_rules game/rules/rules.h SEEN)
tavolune_layer_check(rules_sees_no_floor tavolune_rules game/floor/task_board.h HIDDEN)
tavolune_layer_check(rules_sees_no_service tavolune_rules game/service/service.h HIDDEN)
tavolune_layer_check(rules_sees_no_save tavolune_rules game/save/save_system.h HIDDEN)
# The floor sees the rules below it, not the service that runs it.
tavolune_layer_check(floor_sees_its_own tavolune_floor game/floor/floor.h SEEN)
tavolune_layer_check(floor_sees_rules tavolune_floor game/rules/rules.h SEEN)
tavolune_layer_check(floor_sees_no_service tavolune_floor game/service/service.h HIDDEN)
tavolune_layer_check(floor_sees_no_scoring tavolune_floor game/service/scoring.h HIDDEN)
# The floor reads a restaurant's plan, not how restaurants are found and read; the restaurants
# know nothing of the floor or the service that plays them.
tavolune_layer_check(floor_sees_the_plan tavolune_floor game/restaurants/restaurant_plan.h SEEN)
tavolune_layer_check(floor_sees_no_loader tavolune_floor game/restaurants/restaurant_def.h HIDDEN)
tavolune_layer_check(restaurants_see_json tavolune_restaurants game/save/json.h SEEN)
tavolune_layer_check(restaurants_see_no_floor tavolune_restaurants game/floor/floor.h HIDDEN)
tavolune_layer_check(restaurants_see_no_save_files tavolune_restaurants
  game/save/save_system.h HIDDEN)
# What every screen shares sees neither the menus nor the service's screens.
tavolune_layer_check(common_sees_no_menu tavolune_screens_common game/ui/menu_scene.h HIDDEN)
tavolune_layer_check(common_sees_no_service tavolune_screens_common game/play/service_scene.h
  HIDDEN)
tavolune_layer_check(common_sees_settings tavolune_screens_common
  game/screens_common/play_settings.h SEEN)
# The menus and panels see what the screens share, and nothing of the service's screens.
tavolune_layer_check(ui_sees_no_service tavolune_ui game/play/service_scene.h HIDDEN)
tavolune_layer_check(ui_sees_no_end tavolune_ui game/play/end_scene.h HIDDEN)
tavolune_layer_check(ui_sees_screens tavolune_ui game/screens_common/screens.h SEEN)
# The service's screens see the panels they show.
tavolune_layer_check(play_sees_panels tavolune_play game/ui/rule_editor_panel.h SEEN)
