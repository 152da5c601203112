#include "core/records_codec.h"

// A layout that does not add up to its record's size would shift every later field.
static_assert(layout_size<index_header>() == index_header::size);
static_assert(layout_size<index_entry>() == index_entry::size);
static_assert(layout_size<space_object>() == space_object::size);
static_assert(layout_size<ship_record>() == ship_record::size);
static_assert(layout_size<roster_record>() == roster_record::size);
static_assert(layout_size<stars_header>() == stars_header::size);
static_assert(layout_size<star_position>() == star_position::size);
static_assert(layout_size<planet_entry>() == planet_entry::size);
static_assert(layout_size<star_system>() == star_system::size);
static_assert(layout_size<colony_record>() == colony_record::size);
static_assert(layout_size<team_record>() == team_record::size);
static_assert(layout_size<angle_tables>() == angle_tables::size);
