# What a reader of a service may do, checked as the compiler sees it: each check compiles a small
# function over a service with the display's include view, as the display's sources are compiled.
# A write must fail for the reason named (so a check cannot pass because the source is broken),
# and the reads beside it must compile.
set(TAVOLUNE_READER_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/service_reader_checks)

function(tavolune_reader_check name body refusal)
  set(source ${TAVOLUNE_READER_CHECKS}/${name}.cpp)
  file(WRITE ${source} "#include \"game/service/service.h\"\n${body}\n")
  add_test(NAME service_readers_${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++${CMAKE_CXX_STANDARD} -fsyntax-only
      -I${TAVOLUNE_VIEWS}/tavolune_display ${source})
  set_tests_properties(service_readers_${name} PROPERTIES LABELS layers ENVIRONMENT "LC_ALL=C")
  if(NOT refusal STREQUAL "")
    set_tests_properties(service_readers_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${refusal}")
  endif()
endfunction()

tavolune_reader_check(reads_compile
  "int read(const Service& service) {
    const Service::GroupRef* first = service.floor().groups.empty() ? nullptr : &service.floor().groups.front();
    return service.points().score + static_cast<int>(service.floor().time) +
           static_cast<int>(service.visits().size()) + (service.director() ? 1 : 0) +
           (service.has_ended() ? 1 : 0) + (first ? 1 : 0);
  }" "")
# The old form of a write no longer names the data.
tavolune_reader_check(old_field_write_fails
  "void write(const Service& service) { service.points.score = 1; }"
  "invalid use of member function")
tavolune_reader_check(points_write_fails
  "void write(const Service& service) { service.points().score = 1; }"
  "assignment of member .PointsTracker::score. in read-only object")
tavolune_reader_check(clock_write_fails
  "void write(const Service& service) { service.floor().time = 0.f; }"
  "assignment of member .Floor::time. in read-only object")
# The floor it reads hands out no events: raising one (a kitchen wait) would draw the random source.
tavolune_reader_check(floor_events_fail
  "float write(const Service& service) { return service.floor().events().kitchen_delay(); }"
  "passing .const Floor. as .this. argument discards qualifiers")
# The staff are lent out as pointers to const: a reader looks at a brain, it cannot retune it.
tavolune_reader_check(staff_write_fails
  "#include \"game/floor/cmp_staff.h\"
  void write(const Service& service) { service.staff()[0]->keep_account = false; }"
  "assignment of member .StaffBrainComponent::keep_account. in read-only object")
# Whoever holds the service itself (a scene, a replay) changes it only through its operations.
tavolune_reader_check(holder_cannot_write_the_old_field
  "void write(Service& service) { service.points.score = 1; }"
  "invalid use of member function")
tavolune_reader_check(holder_cannot_write_points
  "void write(Service& service) { service.points().score = 1; }"
  "assignment of member .PointsTracker::score. in read-only object")
tavolune_reader_check(holder_cannot_reach_the_data
  "void write(Service& service) { service.points_.score = 1; }"
  "Service::points_. is private within this context")
tavolune_reader_check(holder_cannot_take_the_floor
  "void write(Service& service) { Floor& floor = service; floor.time = 0.f; }"
  "Floor. is an inaccessible base of .Service")
tavolune_reader_check(holder_cannot_raise_the_floors_events
  "void write(Service& service) { service.kitchen_delay(); }"
  "kitchen_delay.* is private within this context")
